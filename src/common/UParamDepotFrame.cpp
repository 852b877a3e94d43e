/*
 * Creates an inner frame from the class object it is given and relays parameters to it as XML text
 * and back as a document's root node. BuildInnerFrame has to run before SetParams or GetParams,
 * since both reach the inner frame through InnerParamDepot, which asserts that it exists.
 */
#include "UParamDepotFrame.h"

#include "com/UDomObject.h"
#include "ui/UApplication.h"
#include "utils/UVymError.h"

TParamDepotFrame::TParamDepotFrame(QWidget* owner, const TXmlNode& xmlDef)
    : TVantrelFrame(owner), Def(xmlDef) {}

void TParamDepotFrame::BuildInnerFrame(IVCLClass* frameClass) {
  // CreateFrame is virtual, so this must run after construction for a subclass's override to be
  // called.
  Inner = CreateFrame(frameClass);
}

TVantrelFrame* TParamDepotFrame::CreateFrame(IVCLClass* frameClass) {
  VYM_ASSERT(frameClass);
  const QMetaObject* cls = nullptr;
  OleCheck(frameClass->GetClass(&cls));
  VYM_ASSERT(cls);
  return TVantrelFrame::Create(*cls, this);
}

IParamDepot* TParamDepotFrame::InnerParamDepot() {
  VYM_ASSERT(Inner);
  // Frames count no references: the raw pointer stays valid as long as the inner frame.
  const TComPtr<IParamDepot> depot = VCLSupports<IParamDepot>(Inner.data());
  VYM_ASSERT(depot);
  return depot.Get();
}

void TParamDepotFrame::SetParams(const QString& xml) {
  OleCheck(InnerParamDepot()->SetParams(xml));
}

TXmlNode TParamDepotFrame::GetParams() {
  TComPtr<IUnknown> params;
  OleCheck(InnerParamDepot()->GetParams(reinterpret_cast<IUnknown**>(params.PutVoid())));
  // The depot hands its parameters back as a bare IUnknown, so the document interface has to be
  // queried for.
  const auto document = ComQuery<IXMLDOMDocument>(params.Get());
  if (!document)
    throw EVymError(QStringLiteral("TParamDepotFrame.GetParams: параметры не являются XML-документом"));
  return document->Document().DocumentElement();
}
