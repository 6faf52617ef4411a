/*
 * Turns the captured login answers into Polish descriptions. Each Opis overwrites its output with
 * field values and fixed words joined by JoinScalarValues; nothing here parses an answer or
 * changes state. TDaneKSEF::OpisTekst reaches these overrides through its virtual call.
 */
#include "ksef/client/ksefMetadaneSesjaDane.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"

WOX_DEFINE_CLASS(TAuthLoginSSO)
WOX_DEFINE_CLASS(TAuthResult)
WOX_DEFINE_CLASS(TAuthTokenRedeem)
WOX_DEFINE_CLASS(TConnectToken)
WOX_DEFINE_CLASS(TConnectUserInfo)

namespace {
QString sesjaDaneNawias(const QString& s) { return WrapInParentheses(s); }
} // namespace

QString TTokenJWT::Tekst() const { return JoinScalarValues({Czesc4, Czesc3}); }

void TAuthLoginSSO::Opis(QString& Tekst) const
{
    Tekst = JoinScalarValues({QStringLiteral("Numer referencyjny sesji:"), NumerReferencyjny});
}

void TAuthResult::Opis(QString& Tekst) const
{
    // The closing words depend on PobranoToken; otherwise an empty text takes their place.
    Tekst = JoinScalarValues({QStringLiteral("Zalogowano przez"), Metoda, sesjaDaneNawias(QString::number(Kod)),
                              PobranoToken ? QStringLiteral("i pobrano token") : QString()});
}

void TAuthTokenRedeem::Opis(QString& Tekst) const
{
    WoxValues v{Podmiot.Wartosc, sesjaDaneNawias(Podmiot.Rodzaj), QStringLiteral("do kontekstu"), KontekstAuth.Wartosc,
                sesjaDaneNawias(KontekstAuth.Rodzaj)};
    // The binding is named only when it has a value and differs from the context: context 123 with
    // binding 123 adds nothing, with binding 456 it adds the phrase, the value and its kind.
    if (!Powiazanie.Wartosc.isEmpty() && Powiazanie.Wartosc != KontekstAuth.Wartosc)
        v << QStringLiteral("a związany z") << Powiazanie.Wartosc << sesjaDaneNawias(Powiazanie.Rodzaj);
    v << Sposob << (WgUprawnien ? QStringLiteral("wg uprawnień") : QString());
    Tekst = JoinScalarValues(v);
}

void TConnectToken::Opis(QString& Tekst) const
{
    Tekst = JoinScalarValues({QStringLiteral("Token"), Token1.Tekst(), QStringLiteral("+"), Token2.Tekst(), sesjaDaneNawias(Rodzaj),
                              QStringLiteral("na"), WaznoscSek, QStringLiteral("sek.")});
}

void TConnectUserInfo::Opis(QString& Tekst) const
{
    // Brackets go only round a filled identifier: 7 gives [7], while an empty one stays empty
    // instead of showing [].
    const QString id = Zalogowany.Id.isEmpty() ? QString() : QLatin1Char('[') + Zalogowany.Id + QLatin1Char(']');
    // Zero stands for no login time; without this test it would be formatted as if it were a real
    // date.
    const QString data = Zalogowany.DataCzas == 0 ? QString() : FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), Zalogowany.DataCzas);
    const QString ile = Zalogowany.DataCzas == 0 ? QString() : sesjaDaneNawias(ElapsedText(0, Zalogowany.DataCzas));
    Tekst = JoinScalarValues({Logowanie.Usluga, QStringLiteral(" · "), Logowanie.Podmiot, sesjaDaneNawias(Logowanie.Profil),
                              QStringLiteral(" · "), id, QStringLiteral(" · "), Zalogowany.Imie, Zalogowany.Nazwisko, QStringLiteral("do"),
                              data, ile});
}
