/*
 * Hands the foreign flats page to VYM_COCLASS; its constructor is inline.
 */
#include "UFornHabitFrame.h"

#include "main/UComServer.h"

VYM_COCLASS(TFornHabitFrameClass, "FornHabitFrameClass", TFornHabitFrame)
