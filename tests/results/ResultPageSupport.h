#pragma once
// What the result page tests share: the host's registrations, the shipped definition in the program
// folder, the update window of the sample data, and where a field shows in the grid.

#include "xml/UXmlDom.h"

#include <QString>

#include <cstdint>

class TBaseHabitFrame;
class TDataLayerGrid;

// What the host's registration does for the library's classes and its own components; once a process.
void RegisterPageClasses();

// Makes the program folder's vym.xml the root of every definition; the caller keeps the document.
TXmlDocument LoadDefinitionRoot();
// The same over the shipped definition, laid out in the program folder first.
TXmlDocument LoadShippedDefinition();

// Writes the update window as the host writes it after generating: fifty days up to now. The newest
// stamp.
std::int32_t WriteSampleWindow();

// The first of the grid's layout columns that shows the field, or -1.
int GridColumn(TDataLayerGrid* grid, const QString& field, int columns = 40);

// Applies the page's first order and, once the automatic search is done, finds it.
void FindTheFirstOrder(TBaseHabitFrame* page);
