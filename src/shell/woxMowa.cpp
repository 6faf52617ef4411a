#include "shell/woxMowa.h"

#include "core/woxDefs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QTextToSpeech>

std::function<QList<TGlosMowy>()> ZrodloGlosowMowy;
std::function<void(const QString& Tekst, bool WTle, bool Szybciej)> CzytajNaGlosHook;
std::function<QStringList()> GlosyDostepneHook;

namespace {

// One engine for the whole run: made on first use, so a program that never speaks loads none;
// it goes with the application object, before the engine's plugin is unloaded.
QTextToSpeech* silnikMowy()
{
    static QPointer<QTextToSpeech> silnik;
    if (!silnik && QCoreApplication::instance())
        silnik = new QTextToSpeech(QCoreApplication::instance());
    return silnik.data();
}

QList<TGlosMowy> glosySilnika()
{
    QList<TGlosMowy> glosy;
    QTextToSpeech* s = silnikMowy();
    if (!s || s->state() == QTextToSpeech::Error)
        return glosy;
    const QLocale poprzedni = s->locale();
    for (const QLocale& l : s->availableLocales()) {
        s->setLocale(l);
        for (const QVoice& v : s->availableVoices())
            glosy << TGlosMowy{v.name(), l};
    }
    s->setLocale(poprzedni);
    return glosy;
}

void czytajSilnikiem(const QString& tekst, bool wTle, bool szybciej)
{
    QTextToSpeech* s = silnikMowy();
    if (!s || s->state() == QTextToSpeech::Error || s->availableLocales().isEmpty())
        MsgErrorAbort(QStringLiteral("Nie można nic powiedzieć."));
    for (const QLocale& l : s->availableLocales())
        if (l.language() == QLocale::Polish) {
            s->setLocale(l);
            break;
        }
    s->setRate(szybciej ? 0.3 : 0.0);
    s->say(tekst);
    if (wTle)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop petla;
    QObject::connect(s, &QTextToSpeech::stateChanged, &petla, [&petla](QTextToSpeech::State st) {
        if (st == QTextToSpeech::Ready || st == QTextToSpeech::Error)
            petla.quit();
    });
    if (s->state() == QTextToSpeech::Speaking)
        petla.exec();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

QList<TGlosMowy> GlosyMowy() { return ZrodloGlosowMowy ? ZrodloGlosowMowy() : glosySilnika(); }

QString OpisGlosowMowy()
{
    QStringList opisy;
    for (const TGlosMowy& g : GlosyMowy())
        opisy << g.Nazwa + QStringLiteral(" (") + QLocale::languageToString(g.Jezyk.language()) + QLatin1Char(')');
    return opisy.join(QStringLiteral("; "));
}

bool DostepnyGlosPolski()
{
    for (const TGlosMowy& g : GlosyMowy())
        if (g.Jezyk.language() == QLocale::Polish)
            return true;
    return false;
}

void CzytajNaGlos(const QStringList& Wartosci, bool WTle, bool Szybciej)
{
    const QString tekst = Wartosci.join(QLatin1Char(' '));
    if (CzytajNaGlosHook)
        CzytajNaGlosHook(tekst, WTle, Szybciej);
    else
        czytajSilnikiem(tekst, WTle, Szybciej);
}
