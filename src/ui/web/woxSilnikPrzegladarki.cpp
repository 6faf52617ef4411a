#include "ui/web/woxSilnikPrzegladarki.h"

#include "platform/ModulProgramu.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#if QT_CONFIG(opengl)
// Qt's own setter of the context every GL context of the application shares with (the browser
// engine declares and calls it the same way).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE
#endif

namespace {

const QString opisModulu = QStringLiteral("przeglądarki");

#if QT_CONFIG(opengl)
QOpenGLContext* kontekstWspolny = nullptr;

void zwolnijKontekstWspolny()
{
    if (qt_gl_global_share_context() == kontekstWspolny)
        qt_gl_set_global_share_context(nullptr);
    delete kontekstWspolny;
    kontekstWspolny = nullptr;
}
#endif

// The engine draws its pages in GL contexts shared with the windows' own. The shared context is
// made here, just before the engine's module is loaded, as the engine itself would make it, and
// not at the program's start: there it would open the GL driver for every start, a page shown
// or not. A process whose application object made one already (tests) keeps that one.
void przygotujKontekstWspolny()
{
#if QT_CONFIG(opengl)
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || qt_gl_global_share_context())
        return;
    kontekstWspolny = new QOpenGLContext;
    kontekstWspolny->setFormat(QSurfaceFormat::defaultFormat());
    kontekstWspolny->create();
    qt_gl_set_global_share_context(kontekstWspolny);
    qAddPostRoutine(zwolnijKontekstWspolny);
    // the windows that draw with GL (the engine's among them) look for the attribute
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
}

TwoxModulPrzegladarki zModulu(const platform::ModulProgramu& m)
{
    TwoxModulPrzegladarki wynik;
    wynik.Silnik = static_cast<IwoxSilnikPrzegladarki*>(m.Obiekt);
    wynik.Plik = m.Plik;
    if (!wynik.Silnik)
        wynik.Blad = m.Blad + QStringLiteral(" Strony nie mogą być pokazane; pozostałe części programu działają.");
    return wynik;
}

} // namespace

TwoxModulPrzegladarki WczytajModulPrzegladarki(const QStringList& Miejsca)
{
    przygotujKontekstWspolny();
    return zModulu(platform::WczytajModul(QString::fromLatin1(PlikModuluPrzegladarki), FunkcjaModuluPrzegladarki,
                                          WersjaSilnikaPrzegladarki, opisModulu, Miejsca));
}

IwoxSilnikPrzegladarki* SilnikPrzegladarki(QString* Blad)
{
    static const TwoxModulPrzegladarki modul = (przygotujKontekstWspolny(), zModulu(platform::Modul(
        QString::fromLatin1(PlikModuluPrzegladarki), FunkcjaModuluPrzegladarki, WersjaSilnikaPrzegladarki, opisModulu)));
    if (Blad)
        *Blad = modul.Blad;
    return modul.Silnik;
}
