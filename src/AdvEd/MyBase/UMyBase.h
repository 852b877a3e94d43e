#pragma once
// The user's base: the table files of his own adverts, counted by category for the my-base page,
// published when he ticks categories, and stamped with the upload times the host reports back. One
// object per process, registered under "MyBaseDataModule"; other code reaches it through the free
// functions below.

#include "com/UComObject.h"
#include "datalayer/IDataLayer.h"
#include "xml/UXmlDom.h"

#include <QString>

class IMyBase : public IUnknown {
 public:
  VYM_INTERFACE_ID("{5B0E3D71-9A24-4C86-8F17-2D6E4A9B3C58}");
  virtual void CalcCounts(const TXmlNode& resultRoot) = 0;
  virtual void ApplyUploadedAll() = 0;
  virtual void ResetSynchronized() = 0;
  virtual void ConvertTables() = 0;
  virtual void Publish(const QString& countsFile) = 0;
  virtual bool GetSynchronized() = 0;
  virtual void ApplyUploaded(const QString& tableName) = 0;

 protected:
  ~IMyBase() = default;
};

// Def is the my-base definition: "geo-dic", "geo-dic-online", "data-module", "uploaded-ini-file"
// and "counts". A later call replaces the base.
void InitMyBase(const TXmlNode& def);
TComPtr<IMyBase> GetMyBase();  // null when none was made
// A page over the base's tables opened before the my-base page loaded: the base of the host's
// definition ("//my-base" of the root) is made then; nothing when the root has none.
void EnsureMyBase();
void MyBasePublish(const QString& countsFile);
void MyBaseConvert();
bool MyBaseGetSynchronized();
void MyBaseResetSynchronized();
void MyBaseApplyUploadedAll();
// Counts every category into the counts result file; an unreadable file is started again.
void RecountToFile(const QString& fileName);

void MarkRecordForPublication(IDataLayer* layer, int recId, bool immediate);
int CountMarked(IDataLayer* layer);
bool IsSynchronized(const QString& layerName);
void Zeb2ToZeb3(IDataLayer* layer);
