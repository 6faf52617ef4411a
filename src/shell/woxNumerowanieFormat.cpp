#include "shell/woxNumerowanieFormat.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "store/woxNumerowanie.h"

const QString SeparatorSufiksu = QStringLiteral("\"/\"");

namespace {
const QString nlNumerowania = QStringLiteral("\r\n");
}

QStringList WzorceSufiksu()
{
    const QString& s = SeparatorSufiksu;
    return {QString(), s + QStringLiteral("mm") + s + QStringLiteral("yy"), s + QStringLiteral("mm") + s + QStringLiteral("yyyy"),
            s + QStringLiteral("yy"), s + QStringLiteral("yyyy")};
}

QString PoprawWzorzecSufiksu(const QString& Wzorzec)
{
    if (!Wzorzec.contains(QLatin1Char('/')) || Wzorzec.contains(SeparatorSufiksu))
        return Wzorzec;
    QString w = Wzorzec;
    return w.replace(QStringLiteral("/"), SeparatorSufiksu);
}

QString AktualnySufiks(const QString& Wzorzec, TDateTime Dzien)
{
    return Wzorzec.isEmpty() ? QString() : FormatDatePL(Wzorzec, Dzien);
}

bool FormatNumerowaniaPoprawny(const QString& Prefiks, const QString& Wzorzec)
{
    return (Prefiks.isEmpty() || Prefiks.endsWith(QLatin1Char('/'))) && (Wzorzec.isEmpty() || Wzorzec.startsWith(SeparatorSufiksu));
}

void SprawdzFormatNumerowania(const QString& Prefiks, const QString& Wzorzec)
{
    const QString nie = QStringLiteral("Nie mogę zaakceptować takiego formatu.");
    if (!Wzorzec.isEmpty() && !Wzorzec.contains(SeparatorSufiksu))
        MsgErrorAbortJoin({nie, nlNumerowania,
                           QString(QStringLiteral("Sufiks musi być oddzielony znakiem łamania w cudzysłowie (") + SeparatorSufiksu
                                   + QStringLiteral(")."))});
    if (Prefiks.isEmpty())
        return;
    if (Prefiks.contains(QLatin1Char('"')))
        MsgErrorAbortJoin({nie, nlNumerowania, QStringLiteral("Prefiks nie może zawierać cudzysłowu.")});
    if (!Prefiks.endsWith(QLatin1Char('/')))
        MsgErrorAbortJoin({nie, nlNumerowania,
                           QStringLiteral("Jeśli chcesz nadać prefiks, musi zostać oddzielony znakiem łamania (/).")});
}

void ZastosujNumerowanie(TNumerowanie& Numerowanie, const QString& Prefiks, int IloscCyfr, const QString& Wzorzec,
                         int TypCeny)
{
    SprawdzFormatNumerowania(Prefiks, Wzorzec);
    try {
        Numerowanie.SetPrefiks(Prefiks);
        Numerowanie.SetIloscCyfr(IloscCyfr);
        Numerowanie.SetWzorzecSufiksu(Wzorzec);
        if (Numerowanie.ObslugujeTypCeny() && TypCeny >= 0)
            Numerowanie.SetTypCeny(TypCeny);
    } catch (const EAbort&) {
        // the series has said why; the window stays as it is
    } catch (const std::exception&) {
    }
}

QStringList NazwyTypowCeny()
{
    QStringList l;
    for (int i = 0; i <= 7; ++i)
        l << TNumerowanie::NazwaTypuCenyDla(i);
    return l;
}

QString TytulEdytoraNumerowania(const TNumerowanie& Numerowanie)
{
    QStringList czesci{QStringLiteral("Numerowanie")};
    if (Numerowanie.KSEF())
        czesci << QStringLiteral("KSEF");
    czesci << Numerowanie.Nazwa();
    return czesci.join(QStringLiteral(" · "));
}

QString OpisNumerowaniaNaLiscie(const TNumerowanie& Numerowanie)
{
    return (Numerowanie.KSEF() ? QStringLiteral("KSEF · ") : QString()) + Numerowanie.Nazwa();
}

QString TekstKolejnegoNumeru(const QString& Numer, const QString& Nazwa)
{
    return QStringList{QStringLiteral("Kolejny numer:"), Numer, Nazwa,
                       QStringLiteral("Numeracja jest restartowana przy zmianie prefiksu."),
                       QStringLiteral("Aby rozpocząć od innego numeru, pierwszy dokument w danej serii musisz numerować ręcznie.")}
        .join(nlNumerowania);
}
