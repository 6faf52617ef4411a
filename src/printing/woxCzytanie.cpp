/*
 * Lists the system's voices under Polish language names, finds the Polish one and speaks text with
 * it. Each query builds a fresh list in czytGlosy, where a voice's Qt language becomes a
 * Windows-style attribute and the attribute a readable name, both through the table czytJezyki.
 * CzytajNaGlos takes the Polish entry of that list, sets up the shared engine and speaks; the
 * engine keeps its settings between calls. A missing voice and a missing engine end in the same
 * exception.
 */
#include "printing/woxCzytanie.h"

#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "shell/woxMowa.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QTextToSpeech>
#include <QTimer>

namespace {

// The id is decimal here but hexadecimal in the attribute: Polish is 21 in the table and the 15 of
// "415".
struct czytJezyk {
    int id;
    const char* name;
    QLocale::Language qt;
};

const czytJezyk czytJezyki[] = {
    {1, "arabski", QLocale::Arabic},       {2, "bułgarski", QLocale::Bulgarian},  {3, "kataloński", QLocale::Catalan},
    {5, "czeski", QLocale::Czech},         {6, "duński", QLocale::Danish},        {7, "niemiecki", QLocale::German},
    {8, "grecki", QLocale::Greek},         {9, "angielski", QLocale::English},    {10, "hiszpański", QLocale::Spanish},
    {11, "fiński", QLocale::Finnish},      {12, "francuski", QLocale::French},    {14, "węgierski", QLocale::Hungarian},
    {15, "islandzki", QLocale::Icelandic}, {16, "włoski", QLocale::Italian},      {17, "japoński", QLocale::Japanese},
    {18, "koreański", QLocale::Korean},    {19, "holenderski", QLocale::Dutch},   {20, "norweski", QLocale::NorwegianBokmal},
    {21, "polski", QLocale::Polish},       {22, "portugalski", QLocale::Portuguese}, {24, "rumuński", QLocale::Romanian},
    {25, "rosyjski", QLocale::Russian},    {27, "słowacki", QLocale::Slovak},     {28, "albański", QLocale::Albanian},
    {29, "szwedzki", QLocale::Swedish},    {31, "turecki", QLocale::Turkish},     {34, "ukraiński", QLocale::Ukrainian},
    {35, "białoruski", QLocale::Belarusian}, {36, "słoweński", QLocale::Slovenian}, {37, "estoński", QLocale::Estonian},
    {38, "łotewski", QLocale::Latvian},    {39, "litewski", QLocale::Lithuanian}, {45, "baskijski", QLocale::Basque},
};

const QString czytPolski = QStringLiteral("415");

// The engine lives with the application object, made on first use.
QTextToSpeech* czytSilnik()
{
    // The application owns the engine and deletes it; QPointer then turns null, so no dangling
    // pointer is returned. Without an application the result is null, and CzytajNaGlos raises.
    static QPointer<QTextToSpeech> engine;
    if (!engine && QCoreApplication::instance())
        engine = new QTextToSpeech(QCoreApplication::instance());
    return engine.data();
}

struct czytGlos {
    QString line;
    QString attribute;
    TGlosMowy voice;
};

QList<czytGlos> czytGlosy()
{
    QList<czytGlos> list;
    for (const TGlosMowy& g : GlosyMowy()) {
        czytGlos v;
        v.voice = g;
        v.attribute = AtrybutJezykaLocale(int(g.Jezyk.language()));
        // A language outside the table has no attribute, so its English Qt name is passed instead;
        // "Afrikaans" does not end in two hexadecimal digits and comes back as "(Afrikaans)".
        v.line = NazwaJezykaGlosu(v.attribute.isEmpty() ? QLocale::languageToString(g.Jezyk.language()) : v.attribute)
                 + QStringLiteral(" · ") + g.Nazwa;
        list << v;
    }
    return list;
}

} // namespace

QString NazwaJezykaGlosu(const QString& AtrybutJezyka)
{
    // "415" gives "15", which is 21 and so "polski". A tail that is too short or not hexadecimal
    // leaves ok false, and the whole attribute is returned in parentheses.
    const QString tail = AtrybutJezyka.right(2);
    bool ok = false;
    const int id = tail.size() == 2 ? tail.toInt(&ok, 16) : 0;
    if (!ok)
        return QLatin1Char('(') + AtrybutJezyka + QLatin1Char(')');
    for (const czytJezyk& j : czytJezyki)
        if (j.id == id)
            return QString::fromUtf8(j.name);
    return QLatin1Char('(') + QString::number(id) + QLatin1Char(')');
}

QString AtrybutJezykaLocale(int QtLanguage)
{
    for (const czytJezyk& j : czytJezyki)
        if (int(j.qt) == QtLanguage)
            return QString::number(0x400 | j.id, 16);
    // Callers test for the empty text: czytGlosy then falls back to the Qt language name.
    return QString();
}

QStringList GlosyDostepne()
{
    QStringList lines;
    for (const czytGlos& g : czytGlosy())
        lines << g.line;
    return lines;
}

int IndeksGlosuPolskiego()
{
    const QList<czytGlos> list = czytGlosy();
    int found = -1;
    // There is no break on purpose of the result: a later Polish voice replaces an earlier one.
    for (int i = 0; i < list.size(); ++i)
        if (list[i].attribute == czytPolski)
            found = i;
    return found;
}

bool GlosPolskiDostepny() { return IndeksGlosuPolskiego() >= 0; }

QString TekstDoCzytania(const QStringList& Wartosci)
{
    const QString text = Wartosci.join(QLatin1Char(' '));
    // Text without "<" skips the HTML conversion and is spoken exactly as joined.
    return text.contains(QLatin1Char('<')) ? HtmlToPlainText(text) : text;
}

QString BrakGlosuPolskiego()
{
    return JoinValues(QStringLiteral(" "), {QStringLiteral("Nie można nic powiedzieć."), QStringLiteral("\r\n"),
                                            QStringLiteral("Głos polski w Windows nie został zainstalowany. Napraw to w ustawieniach Windows.")});
}

bool CzytajNaGlos(const QStringList& Wartosci, bool Asynchronicznie, bool Wyczysc, bool Szybciej)
{
    const QList<czytGlos> voices = czytGlosy();
    const int polish = IndeksGlosuPolskiego();
    if (polish < 0)
        throw Exception(BrakGlosuPolskiego());
    const QString text = TekstDoCzytania(Wartosci);
    QTextToSpeech* s = czytSilnik();
    if (!s || s->state() == QTextToSpeech::Error)
        throw Exception(BrakGlosuPolskiego());
    // The locale has to be set before the voices are asked for, because availableVoices lists only
    // those of the current locale.
    s->setLocale(voices[polish].voice.Jezyk);
    for (const QVoice& v : s->availableVoices())
        if (v.name() == voices[polish].voice.Nazwa)
            s->setVoice(v);
    s->setVolume(1.0);
    // the faster rate stays for later calls, as the voice keeps what it was given
    if (Szybciej)
        s->setRate(0.3);
    // Stopping comes before say, otherwise it would cut off the new text as well.
    if (Wyczysc)
        s->stop();
    // Waiting needs a GUI application for the cursor and the event loop; without one the call
    // returns at once even when it is not asynchronous.
    const bool wait = !Asynchronicznie && QGuiApplication::instance();
    if (wait)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    s->say(text);
    const bool taken = s->state() != QTextToSpeech::Error;
    // The loop is entered only while the engine is speaking, since it ends on a later change to
    // Ready or Error. The timer has the loop as its context, so it dies with the loop when speech
    // ends before the 120 seconds.
    if (wait && s->state() == QTextToSpeech::Speaking) {
        QEventLoop loop;
        QObject::connect(s, &QTextToSpeech::stateChanged, &loop, [&loop](QTextToSpeech::State st) {
            if (st == QTextToSpeech::Ready || st == QTextToSpeech::Error)
                loop.quit();
        });
        // a speech server that never reports the end must not hang the window
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Must mirror the condition that set the cursor, as override cursors are stacked and each one
    // needs its own restore.
    if (wait)
        QGuiApplication::restoreOverrideCursor();
    return taken;
}
