#pragma once
// A person who answers whatever is asked, at random from a seed: for runs of random input, where
// nobody can know the questions beforehand. Questions get one of their allowed answers, file dialogs
// a cancel or a name in the given folder, and every dialog is recorded.

#include "ui/UScriptedDialogs.h"

#include <QStringList>

#include <functional>
#include <random>
#include <vector>

class TRandomDialogs : public IUserDialogs {
 public:
  TRandomDialogs(quint32 seed, const QString& folder);  // installs itself
  ~TRandomDialogs() override;
  TRandomDialogs(const TRandomDialogs&) = delete;
  TRandomDialogs& operator=(const TRandomDialogs&) = delete;

  // Files an open dialog may answer with, besides the ones this person saved.
  QStringList OpenCandidates;
  const std::vector<TDialogRecord>& Records() const { return Log; }
  QStringList Texts(TDialogKind kind) const;
  // Told of every dialog, with a line that says what was asked and answered.
  std::function<void(const QString& line)> OnDialog;

  void Inform(QWidget* parent, TMessageKind kind, const QString& caption, const QString& text) override;
  TDialogAnswer Ask(QWidget* parent, const QString& caption, const QString& text, bool withCancel,
                    TDialogAnswer defaultAnswer) override;
  std::optional<QString> OpenFileName(QWidget* parent, const TFileDialogOptions& options) override;
  std::optional<QString> SaveFileName(QWidget* parent, const TFileDialogOptions& options) override;
  std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption, const QString& dir) override;
  void ShowException(QWidget* parent, const QString& text, const QString& details) override;
  bool OpenUrl(const QUrl& url) override;
  bool OpenFolder(const QString& folder) override;

 private:
  bool Chance(int percent);
  void Record(TDialogKind kind, const QString& caption, const QString& text, const QString& answer,
              const QString& details = QString());

  std::mt19937 Random;
  QString Folder;
  QStringList Saved;
  int Names = 0;
  std::vector<TDialogRecord> Log;
  IUserDialogs* Previous = nullptr;
};
