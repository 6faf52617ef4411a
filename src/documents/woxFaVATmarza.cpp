/*
 * Gives used-goods margin invoices their defaults, numbering and net margin, and serves the CN
 * goods nomenclature. The nomenclature is read from a text file on first request and kept in two
 * function-held lists: the whole classification and the farm-produce part filtered out of it.
 * Checking whether a code is listed reads the first one, so a mere question may trigger the load.
 * Releasing both lists makes the next request read the file again.
 */
#include "documents/woxFaVATmarza.h"

#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "core/woxZnaki.h"
#include "documents/woxPodsumowanieStawek.h"
#include "shell/woxNumerowania.h"
#include "store/woxNumerowanie.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <memory>

WOX_DEFINE_CLASS(T_FaVATKomis)

namespace {

// The shipped list holds part of the nomenclature: its look-up takes a well-formed full code it
// does not know instead of refusing it.
class TKlasyfikacjaCN : public TKlasyfikacja {
public:
    using TKlasyfikacja::TKlasyfikacja;
    void Pick(const QString& selected, const QString& caption, TPickResult& result, const QString& info) override
    {
        // Both conditions must hold: "0101 21" is no full code and goes on to the ordinary
        // look-up, and so does a full code the list already holds.
        if (!KodCN8(selected).isEmpty() && !KodCNNaLiscie(selected)) {
            result = TPickResult();
            result.Chosen = true;
            result.Text = selected.trimmed();
            MsgInfo(QStringLiteral("Kodu CN %1 nie ma na liście dołączonej do programu (zawiera ona tylko część nomenklatury). "
                                   "Kod zostaje przyjęty tak, jak go wpisano.")
                        .arg(result.Text));
            return;
        }
        TKlasyfikacja::Pick(selected, caption, result, info);
    }
};

std::unique_ptr<TKlasyfikacja>& listaCN()
{
    static std::unique_ptr<TKlasyfikacja> l;
    return l;
}

std::unique_ptr<TWoxStrings>& listaPlodowCN()
{
    static std::unique_ptr<TWoxStrings> l;
    return l;
}

QStringList linieCN()
{
    QFile f(QDir(ProgramFolder()).filePath(QStringLiteral("cn/cn-2020.wox")));
    if (!f.exists())
        f.setFileName(QStringLiteral(":/documents/cn/cn-2020.wox"));
    QStringList linie;
    // A file that cannot be opened yields an empty list rather than an error.
    if (!f.open(QIODevice::ReadOnly))
        return linie;
    linie.reserve(12600);
    // Lines without an equals sign hold no code and description pair and are dropped, so readers
    // can cut each entry at its first "=".
    for (const QString& l : DecodeTextFile(f.readAll()).split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (t.contains(QLatin1Char('=')))
            linie << t;
    }
    return linie;
}

} // namespace

TFaVATmarza::TFaVATmarza(int mode, TwoxSimpleObject* owner) : TFaktura(mode, owner)
{
    BezZmian([&] {
        SetWgCenBrutto(true);
        SetGTU(QStringLiteral("MR_UZ"));
        SetMarza_Uzywane_3_1(true);
    });
}

TNumerowanie* TFaVATmarza::GetNumerowanie()
{
    // The ordinary invoice numbering steps in when no margin numbering is found.
    if (TNumerowanie* n = NumerowanieWgRegID(QStringLiteral("Faktura marża")))
        return n;
    return TFaktura::GetNumerowanie();
}

QString TFaVATmarza::GetNazwaDokumentu() const { return QStringLiteral("Faktura (marża)"); }

Currency TFaVATmarza::GetIleMarzyNetto()
{
    // Adds up sales minus purchases minus VAT over the rate rows: bought for 100, sold for 223
    // with 23 of VAT leaves 100.
    Currency marza;
    TwoxObjectList* wiersze = PodsumowanieStawek();
    for (int i = 0; i < wiersze->Count(); ++i)
        if (auto* w = dynamic_cast<TPodsumowanieStawek*>(wiersze->GetItem(i)))
            IncCurrency(marza, w->SumaCenSprzedazy - w->SumaCenZakupu - w->VAT);
    return marza;
}

void ZarejestrujFakturyMarza()
{
    // Both classes are registered together, so finding the first id is enough to skip a repeated
    // call.
    if (FindClassById(FaVATmarzaClassId))
        return;
    ZarejestrujKlase(TFaVATmarza::StaticClass(), FaVATmarzaClassId, BazaFakturNumer);
    ZarejestrujKlase(T_FaVATKomis::StaticClass(), FaVATKomisClassId, BazaFakturNumer);
}

bool JestPlodemRolnymCN(const QString& linia)
{
    // A full code with its blanks, such as "0101 21 00", is ten characters long; shorter headings
    // are left out here.
    const QString kod = linia.section(QLatin1Char('='), 0, 0);
    if (kod.size() != 10)
        return false;
    bool ok = false;
    int grupa = kod.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    if (!ok)
        grupa = 0;
    // The heading is compared as a number, so "0101" counts as 101 and passes, while 1501 does
    // not. A heading that is not a number became 0 and fails.
    return grupa >= 101 && grupa <= 1404;
}

TKlasyfikacja* KlasyfikacjaCN()
{
    if (!listaCN()) {
        auto l = std::make_unique<TKlasyfikacjaCN>(2, nullptr);
        l->ListaSlownika()->Assign(linieCN());
        listaCN() = std::move(l);
    }
    return listaCN().get();
}

TWoxStrings* PlodyRolneCN()
{
    if (!listaPlodowCN()) {
        auto l = std::make_unique<TWoxStrings>();
        TListaSlownik* cn = KlasyfikacjaCN()->ListaSlownika();
        for (int i = 0; i < cn->Count(); ++i)
            if (JestPlodemRolnymCN(cn->Strings(i)))
                l->Add(cn->Strings(i));
        listaPlodowCN() = std::move(l);
    }
    return listaPlodowCN().get();
}

QString KodCN8(const QString& tekst)
{
    // Each blank is optional on its own, so "0101 2100" is accepted too.
    static const QRegularExpression wzor(QStringLiteral("^(\\d{4}) ?(\\d{2}) ?(\\d{2})$"));
    const QRegularExpressionMatch m = wzor.match(tekst.trimmed());
    return m.hasMatch() ? m.captured(1) + m.captured(2) + m.captured(3) : QString();
}

bool KodCNNaLiscie(const QString& kod)
{
    // Blanks are removed on both sides of the comparison. An empty code is refused first, since it
    // would match an entry that starts with "=".
    const QString szukany = QString(kod).remove(QLatin1Char(' ')).trimmed();
    if (szukany.isEmpty())
        return false;
    TListaSlownik* cn = KlasyfikacjaCN()->ListaSlownika();
    for (int i = 0; i < cn->Count(); ++i)
        if (cn->Strings(i).section(QLatin1Char('='), 0, 0).remove(QLatin1Char(' ')) == szukany)
            return true;
    return false;
}

void ZwolnijKlasyfikacjeCN()
{
    // The farm list is derived from the classification, so both go together; pointers handed out
    // earlier are invalid afterwards.
    listaPlodowCN().reset();
    listaCN().reset();
}
