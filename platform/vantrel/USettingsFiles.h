#pragma once
// Vendor and user copies of settings. A settings file that the user may change ships as "NAME.vendor";
// the user's copy is "NAME" beside it, made on the first write. A start brings the ".vendor" files up
// to date and never touches a user's copy, so an update cannot undo what the user chose.

#include "utils/UFileUtils.h"

#include <QString>
#include <QStringList>

// The file to read: the user's copy when it exists, else the vendor file. File may name either one.
QString GetRealSettingsFileName(const QString& file, const QString& vendorSuffix = QStringLiteral(".vendor"));
// The user's copy: File without the suffix. A file without the suffix is its own user copy.
QString GetUserSettingsFileName(const QString& file, const QString& vendorSuffix = QStringLiteral(".vendor"));

// Copies every file below SourceDir (the shipped definition) to the same place below TargetDir where
// it is missing or different. Answers the files written.
QStringList UpdateVendorFiles(const QString& sourceDir, const QString& targetDir = ExePath());
