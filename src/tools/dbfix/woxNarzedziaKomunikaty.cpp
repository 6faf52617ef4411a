#include "tools/dbfix/woxNarzedziaKomunikaty.h"

#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "platform/SystemFacts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

TNarzedziaLog* narzBiezacyLog = nullptr;

bool narzDopisz(const QString& fileName, const QStringList& lines)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    for (const QString& line : lines)
        f.write(line.toUtf8() + "\r\n");
    return true;
}

QString narzMiesiac(const QString& name)
{
    const QDate d = QDate::currentDate();
    return name + QString::asprintf("-%d-%.02d.log", d.year(), d.month());
}

QString narzJednaLinia(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

TNarzedziaLog::TNarzedziaLog(const QString& Folder, const QString& Program, const QStringList& Args)
    : folder_(Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/'))
{
    const QString first = Args.value(0), second = Args.value(1);
    prefix_ = Program + QLatin1Char(' ') + first + QLatin1Char(' ') + second + QStringLiteral(" - #")
              + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(" -  - ")
              + platform::SystemFacts::userName() + QLatin1Char('@') + platform::SystemFacts::computerName()
              + QStringLiteral(" - ");
}

TNarzedziaLog::~TNarzedziaLog()
{
    ZapiszDebug();
    if (narzBiezacyLog == this)
        narzBiezacyLog = nullptr;
}

QString TNarzedziaLog::PlikLogu() const { return folder_ + narzMiesiac(QStringLiteral("WOX")); }
QString TNarzedziaLog::PlikDebug() const { return folder_ + narzMiesiac(QStringLiteral("Debug")); }

void TNarzedziaLog::Zapisz(const QString& Text)
{
    QDir().mkpath(folder_);
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    narzDopisz(PlikLogu(), {time + QStringLiteral(" - ") + prefix_ + narzJednaLinia(Text)});
}

void TNarzedziaLog::DodajDoDebug(const QString& Text)
{
    debug_ << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1Char('\t')
                  + narzJednaLinia(Text);
    if (debug_.size() > 20)
        ZapiszDebug();
}

void TNarzedziaLog::ZapiszDebug()
{
    if (debug_.isEmpty())
        return;
    QDir().mkpath(folder_);
    if (narzDopisz(PlikDebug(), debug_))
        debug_.clear();
}

TNarzedziaLog* TNarzedziaLog::Biezacy() { return narzBiezacyLog; }
void TNarzedziaLog::UstawBiezacy(TNarzedziaLog* Log) { narzBiezacyLog = Log; }

QString TekstKomunikatuNarzedzia(const QString& Text)
{
    QString s = Text;
    s.replace(QLatin1Char('|'), QLatin1Char(' '));
    HtmlToTextInPlace(s);
    s.replace(QStringLiteral("Microsoft JET Database Engine"), QStringLiteral("[SQL]"));
    for (const QChar mark : {QChar(u'!'), QChar(u'*'), QChar(u'%'), QChar(u'%'), QChar(u'@')})
        if (s.startsWith(mark))
            s.remove(0, 1);
    if (!s.contains(QStringLiteral(":\\")))
        s.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    return s;
}

TNarzedziaKomunikaty::TNarzedziaKomunikaty(platform::MessageUi* Inner, const QString& Program)
    : inner_(Inner), caption_(QStringLiteral("WOX ") + Program.section(QLatin1Char('.'), 0, 0))
{
}

bool TNarzedziaKomunikaty::show(const platform::MessageRequest& Request)
{
    if (IsProgramClosing())
        return false;
    platform::MessageRequest r = Request;
    r.text = TekstKomunikatuNarzedzia(Request.text);
    const bool blad = Request.kind == platform::MessageKind::Error;
    if (r.text.contains(QLatin1Char('?'))) {
        r.kind = platform::MessageKind::Question;
        r.caption = caption_ + QStringLiteral(" • Pytanie");
    } else if (r.text.contains(QLatin1Char('!')) || blad) {
        // The warning box: the error kind carries its icon.
        r.kind = platform::MessageKind::Error;
        r.caption = caption_ + QStringLiteral(" • Uwaga!");
    } else {
        r.kind = platform::MessageKind::Information;
        r.caption = caption_;
    }
    TNarzedziaLog* log = TNarzedziaLog::Biezacy();
    const bool pytanie = r.kind == platform::MessageKind::Question;
    // a message is in the log before it is shown (a box left open still left its line); a
    // question's line waits for its answer
    if (log && !pytanie) {
        if (blad)
            log->Zapisz(QStringLiteral("[WYJĄTEK] ") + r.text);
        log->Zapisz(QStringLiteral("MSG: ") + r.text);
    }
    bool answer = true;
    if (inner_) {
        const bool given = inner_->show(r);
        if (r.kind == platform::MessageKind::Question)
            answer = given;
    } else if (r.kind == platform::MessageKind::Question) {
        answer = false;
    }
    if (log) {
        if (pytanie)
            log->Zapisz(QStringLiteral("MSG: ") + r.text + QStringLiteral(" - ")
                        + (answer ? QStringLiteral("TAK") : QStringLiteral("nie")));
        log->DodajDoDebug(r.text);
    }
    return answer;
}
