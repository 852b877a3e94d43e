/*
 * Builds the process-wide settings that the photo viewer tests run on, and a fake page record that
 * answers the viewer's questions. A global test environment makes the settings before the first
 * test: a loopback service is started, its address is written into a temporary photo definition,
 * and that definition becomes the XML root handed to PhotoSetup. Tests then share this one service
 * and definition, so what a test changes in them is seen by later ones. The record is separate: a
 * test sets its text and note and passes it to the viewer through a page description.
 */
#include "PhotoViewTestSupport.h"

#include "common/photo/UPhotoUtils.h"

#include "com/UDomObject.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"

// The two interfaces are separate bases with their own places in the object, so each answer needs
// its own static_cast; a bare "this" put into a void pointer could be used as the wrong interface.
HRESULT TFakeRecordPage::QueryInterface(const TGUID& iid, void** out) {
  if (iid == IPageContext::IID)
    *out = static_cast<IPageContext*>(this);
  else if (iid == IPageFrameControl::IID)
    *out = static_cast<IPageFrameControl*>(this);
  else
    *out = nullptr;
  return *out ? S_OK : E_NOINTERFACE;
}

// Returns false and leaves *node untouched when there is no note. Otherwise Detach hands the
// reference to the caller, who has to release it.
bool TFakeRecordPage::GetRecordNote(IUnknown** node) {
  if (Note.IsNull()) return false;
  *node = MakeDomObject(Note).Detach();
  return true;
}

// The second flag is ignored. With a section and "\n" as the separator the default text gives
// "Раздел: Москва. Квартиры\nКвартира"; without a section it is the bare text.
void TFakeRecordPage::GetRecordText(bool withSection, bool, const QString& separator, QString& text) {
  text = (withSection ? QStringLiteral("Раздел: Москва. Квартиры") + separator : QString()) + Text;
}

TPhotoViewEnvironment& TPhotoViewEnvironment::Get() {
  static TPhotoViewEnvironment environment;
  return environment;
}

namespace {
// Made before the first test, so that its settings are what every test starts from.
class TMadeFirst : public testing::Environment {
 public:
  void SetUp() override { TPhotoViewEnvironment::Get(); }
};
// Registered during static initialisation, so GoogleTest knows of it before any test runs.
// GoogleTest owns the object and deletes it itself.
const auto* const kMadeFirst = testing::AddGlobalTestEnvironment(new TMadeFirst);
}  // namespace

// The order is fixed: the service must be running before its address can go into photo.xml, and
// photo.xml must exist when vym.xml, which mounts it, becomes the definition.
TPhotoViewEnvironment::TPhotoViewEnvironment() {
  Service.Start();
  const QString shipped = SourceDir() + QStringLiteral("host/definition/photo/");
  for (const QString& name : {QStringLiteral("PhotoNote.html"), QStringLiteral("PhotoPrint.html"),
                              QStringLiteral("PhotoDownload.html")})
    BytesToFile(FileToBytes(shipped + name), Folder.File(QStringLiteral("photo/") + name));
  Folder.Write(QStringLiteral("photo.xml"),
               QStringLiteral("<photo><store-path>Store</store-path>"
                              "<download-html>photo\\PhotoDownload.html</download-html>"
                              "<nconvert>%1</nconvert><viewer-url>%2</viewer-url><server-url>%2</server-url>"
                              "<http-transport class='VymHost.HTTPTransport'/></photo>")
                   .arg(QStringLiteral(VYM_CONVERTER), Service.PhotoViewerUrl())
                   .toUtf8());
  // Kept in a member because tests later read from this document what the viewer has stored in it.
  Definition = TXmlDocument::Load(
      Folder.Write(QStringLiteral("vym.xml"),
                   "<vym><file-aliases><alias name='PhotoNote.html' file='photo\\PhotoNote.html'/>"
                   "<alias name='PhotoPrint.html' file='photo\\PhotoPrint.html'/></file-aliases>"
                   "<photo><mount src='photo.xml'/></photo></vym>"));
  SetXMLDefRootNode(Definition.DocumentElement());
  PhotoSetup(Definition.DocumentElement());
}

QString TPhotoViewEnvironment::ErrorPage() const {
  return Folder.File(QStringLiteral("photo/PhotoDownload.html"));
}

TPageDesc MakePageDesc(TFakeRecordPage& page) {
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
  desc.Title = QStringLiteral("Квартиры");
  desc.Section = QStringLiteral("Москва. Квартиры");
  // Only the address is stored, so the page must outlive the description.
  desc.Context = &page;
  return desc;
}
