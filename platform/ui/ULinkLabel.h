#pragma once
// A label whose caption marks links as <link>...</link>. Everything else in the caption is shown as
// it stands: data put into a caption can never become markup. A click on the n-th link (from 0)
// reports its index and its text.

#include <QLabel>

class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TLinkLabel(QWidget* parent = nullptr);
  TLinkLabel(const QString& caption, QWidget* parent);

  void SetCaption(const QString& caption);
  const QString& Caption() const { return CaptionText; }
  // The caption without link markup, as the person reads it.
  QString PlainText() const;
  QStringList Links() const;

 Q_SIGNALS:
  void LinkClicked(int index, const QString& text);

 private:
  QString CaptionText;
};
