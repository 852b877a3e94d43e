#pragma once
// What every sample generator does with its table files: declares fields, starts a table afresh and
// writes rows of values in the order of its fields.

#include "datalayer/UTableFile.h"

#include <QVariantList>

#include <memory>
#include <vector>

TFieldDef SampleField(const char* name, TFieldType type, QVariant def = {});
// The file made anew, its journal files gone with it.
std::shared_ptr<TTableFile> FreshTable(const QString& file, const std::vector<TFieldDef>& fields);
// Each row holds a value for every field of the table but the system ones, in their order.
void FillTable(TTableFile& table, const std::vector<QVariantList>& rows);
