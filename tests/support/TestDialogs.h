#pragma once
// The person in a test: answers come from the queue the test fills, a question without an answer
// fails the test, and so do answers that nobody asked for.

#include "ui/UScriptedDialogs.h"

#include <gtest/gtest.h>

class TTestDialogs : public TScriptedDialogs {
 public:
  TTestDialogs() {
    OnUnexpected = [](const QString& what) { ADD_FAILURE() << "unexpected dialog: " << what.toStdString(); };
  }
  ~TTestDialogs() override { EXPECT_EQ(PendingAnswers(), 0) << "answers that no dialog asked for"; }
};
