#include "Desktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace Desktop {

QByteArray Run(const QString &Program, const QStringList &Arguments, const QByteArray &Input)
{
    QProcess process;
    process.start(Program, Arguments);
    if (!process.waitForStarted())
        return QByteArray();
    process.write(Input);
    process.closeWriteChannel();
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

QString WaitForWindow(const QString &ClassName, const QString &Match)
{
    const QDeadlineTimer deadline(5000);
    do {
        const QByteArray found =
            Run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), Match, ClassName});
        if (!found.trimmed().isEmpty())
            return QString::fromLatin1(found.split('\n').first().trimmed());
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return QString();
}

void Activate(const QString &Window)
{
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), Window});
    QThread::msleep(100);
}

void Type(const QString &Text)
{
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), Text});
}

void Key(const QString &Combination)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), Combination});
}

void ReplaceTextAndSelectAll(const QString &Window, const QString &Text)
{
    Activate(Window);
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("Delete"));
    Type(Text);
    Key(QStringLiteral("ctrl+a"));
}

QString EditorText()
{
    Key(QStringLiteral("ctrl+a"));
    QThread::msleep(200);
    return QString::fromUtf8(
        Run(QStringLiteral("xclip"),
            {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("primary")}));
}

QByteArray ClipboardContent(const QString &Target)
{
    return Run(QStringLiteral("xclip"),
               {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                QStringLiteral("-t"), Target});
}

void SetClipboard(const QByteArray &Content, const QString &Target)
{
    // xclip stays in the background to serve the selection until another owner takes it.
    Run(QStringLiteral("xclip"),
        {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
         QStringLiteral("-t"), Target},
        Content);
    QThread::msleep(100);
}

void SaveScreenshot(const QString &Name)
{
    const QString shot = QDir(qEnvironmentVariable("QUILLTAG_SCREENSHOTS", QDir::currentPath()))
                             .filePath(QStringLiteral("failure-%1.png").arg(Name));
    Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    qWarning("screenshot saved as %s", qPrintable(shot));
}

Program::Program(const QString &Path, const QStringList &Arguments)
    : Process(std::make_unique<QProcess>())
{
    Process->setProcessChannelMode(QProcess::SeparateChannels);
    Process->start(Path, Arguments);
    Process->waitForStarted();
}

Program::~Program()
{
    Process->closeWriteChannel();
    if (!Process->waitForFinished(3000))
        Process->kill();
    Process->waitForFinished(3000);
}

void Program::Send(const QString &Line)
{
    Process->write((Line + u'\n').toUtf8());
    Process->waitForBytesWritten(1000);
}

QString Program::NextLine(int Milliseconds)
{
    const QDeadlineTimer deadline(Milliseconds);
    while (!Process->canReadLine()) {
        if (deadline.hasExpired() || !Process->waitForReadyRead(int(deadline.remainingTime())))
            return QString();
    }
    return QString::fromUtf8(Process->readLine()).trimmed();
}

} // namespace Desktop
