// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// Short scripts run inside KWin over D-Bus: KWin tells a plain program neither the window in
// front nor the other windows, and activates none for it, but runs any script it is handed. Each
// script is loaded, run, heard back from and unloaded again, so none stays in KWin.
class KWinScripts : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.velmora.Quilltag.KWinReport")

public:
    explicit KWinScripts(QObject *Parent = nullptr);
    ~KWinScripts() override;

    // False without a session bus, without KWin on it, or when the program's own object could
    // not be put on the bus for the scripts' answers.
    bool Ready() const { return Listening; }
    // Runs Body in KWin, where report(text) sends its answer back; the answer, or nothing when
    // KWin refused the script or it did not answer within Milliseconds.
    std::optional<QString> Run(const QString &Body, int Milliseconds = 1000);

public Q_SLOTS:
    // Called by the scripts through KWin's callDBus.
    Q_SCRIPTABLE void Report(const QString &Token, const QString &Text);

private:
    // The script's file: report() for the answer under Token, then Body.
    bool WriteScript(const QString &Path, const QString &Token, const QString &Body);

    QTemporaryDir Folder;
    QHash<QString, QString> Reports;
    quint64 Runs = 0;
    bool Listening = false;
    // Whether this KWin puts its scripts under /Scripting (KWin 6) rather than at /<id>.
    bool UnderScripting = false;
};
