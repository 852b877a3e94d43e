/*
 * Ties the flat form to its class name, adding nothing else.
 */
#include "USpbHabitSearchFrame.h"

#include "main/UComServer.h"

VYM_COCLASS(TSpbHabitSearchClass, "SpbHabitSearchFrameClass", TSpbHabitSearchFrame)
