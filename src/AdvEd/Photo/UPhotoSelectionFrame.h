#pragma once
// The "Фото" tab of the advert editors: a local page of eight photo slots. Photos are added through
// the upload dialog and removed from their slots; the files of removed photos are deleted only once
// the advert was saved.

#include "ui/UVantrelFrame.h"

#include <QStringList>

#include <array>
#include <optional>

class TWebBrowser;

class TPhotoSelectionFrame : public TVantrelFrame {
  Q_OBJECT
 public:
  static constexpr int kSlotCount = 8;

  Q_INVOKABLE explicit TPhotoSelectionFrame(QWidget* owner);
  ~TPhotoSelectionFrame() override;

  TWebBrowser* WB;

  // Empties the slots and the deletion queue and shows the selection page, which must exist.
  void ResetPhotoSelection();
  // The advert's ids, as a comma text, into slots 1 to 8.
  void SetPhotoIds(const QString& commaText);
  // The ids of the filled slots, in slot order, as a comma text.
  QString GetPhotoIds() const;
  void DeleteQueuedPhotoFiles();
  // Adds a photo after the ones loaded, now or once the page is there.
  void AddNextPhoto();

  // Slot 1 to 8; the photo shows when its file can be had, and the slot keeps the id either way.
  void ShowPhotoInSlot(int slot, int id);
  // The photo's file waits for deletion and the slot is emptied.
  void QueuePhotoDeletion(int slot);
  // The upload dialog for slot Slot when it is free, else for the first free slot.
  void AddPhoto(int slot);
  void NavigateAddNextPhoto();

  int SlotId(int slot) const { return slot >= 1 && slot <= kSlotCount ? Slots[slot - 1] : 0; }
  int LoadedCount() const { return Loaded; }
  const QStringList& DeletionQueue() const { return Queue; }
  bool PageLoaded() const { return Shown; }

 private:
  bool BeforeNavigate(const QUrl& url);
  void DocumentComplete(const QUrl& url);
  void ShowSlot(int slot, const std::optional<QString>& file);
  std::optional<int> FreeSlot(int wanted) const;

  std::array<int, kSlotCount> Slots{};
  int Loaded = 0;
  bool Shown = false;
  bool AddPending = false;
  QStringList Queue;
};

// The slot number at the end of an internal URL ("tolvar://vym4/addfoto/3"); 0 when it is none.
int PhotoSlotOfUrl(const QString& url, const QString& prefix);
