// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/IniFileStore.h"

#include "core/AtomicFile.h"
#include "core/QuilltagError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A name for a broken store that no file has yet.
QString SetAsideName(const QString &FileName)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = QStringLiteral("%1.broken-%2").arg(FileName, stamp);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1.broken-%2-%3").arg(FileName, stamp).arg(n);
    return name;
}

} // namespace

IniFileStore::IniFileStore(const QString &Name) : StoreFile(Name) {}

QString IniFileStore::ChosenFileName()
{
    const QString chosen = qEnvironmentVariable("QUILLTAG_STORE_FILE");
    // Absolute: messages name the store, and the instance lock and the trigger door are named
    // after it.
    return chosen.isEmpty() ? QString() : QFileInfo(chosen).absoluteFilePath();
}

QString IniFileStore::DefaultFileName()
{
    if (QString chosen = ChosenFileName(); !chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velmora/Quilltag.conf");
}

QString IniFileStore::Location() const
{
    return StoreFile;
}

IniValues IniFileStore::Load(StoreAccess Mode, QString &Notice)
{
    if (!QFileInfo::exists(StoreFile))
        return {};
    QString problem;
    try {
        if (std::optional<IniValues> values = ParseIniText(ReadWholeFile(StoreFile)))
            return std::move(*values);
        problem = QStringLiteral("is not a settings file that Quilltag can read");
    } catch (const FileAccessError &error) {
        problem = error.Message;
    }
    const QString shownName = QDir::toNativeSeparators(StoreFile);
    if (Mode == StoreAccess::ReadOnly) {
        throw FileAccessError(
            QStringLiteral("The settings store \"%1\" cannot be read: %2").arg(shownName, problem));
    }
    // Never delete what the user had: keep it under a new name and start from the defaults.
    const QString aside = SetAsideName(StoreFile);
    if (!QFile::rename(StoreFile, aside)) {
        throw FileAccessError(
            QStringLiteral("The settings store \"%1\" cannot be read and cannot be set aside.")
                .arg(shownName));
    }
    Notice = QStringLiteral("The settings store \"%1\" could not be read, so Quilltag starts "
                            "with its defaults. The old file is kept as \"%2\".")
                 .arg(shownName, QDir::toNativeSeparators(aside));
    return {};
}

void IniFileStore::Save(const IniValues &Loaded, const IniValues &Values)
{
    Q_UNUSED(Loaded)
    const QString folder = QFileInfo(StoreFile).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw FileAccessError(QStringLiteral("Cannot create the folder \"%1\" for the settings.")
                                  .arg(QDir::toNativeSeparators(folder)));
    }
    WriteFileAtomically(StoreFile, FormatIniText(Values));
}
