#include "registers/woxBanki.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"
#include "registers/algoKonta.h"
#include "registers/woxKontrahent.h"
#include "shell/woxUstawienia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {

const char* const bankiPliki[5] = {"banki/-banki-numery.wox", "banki/-banki-kody.wox", "banki/-banki-swifty.wox",
                                  "urzedy/-urzedy-skarbowe-kody.wox", "urzedy/-urzedy-skarbowe-prefiksy.wox"};

struct TListyBankow {
    TWoxStrings listy[5];
    bool wczytane = false;
};

TListyBankow& bankiListy()
{
    static TListyBankow l;
    return l;
}

void bankiWczytajPlik(TWoxStrings& list, const QString& folder, const QString& name, bool wbudowane)
{
    list.Clear();
    QFile f(folder + name);
    if (!f.exists() && wbudowane)
        f.setFileName(QStringLiteral(":/registers/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = DecodeTextFile(f.readAll());
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        if (!l.isEmpty() && l.contains(QLatin1Char('=')))
            list.Add(l);
    }
}

TWoxStrings& bankiLista(int i)
{
    if (!bankiListy().wczytane)
        WczytajListyBankowIUrzedow();
    return bankiListy().listy[i];
}

QString bankiNumer(const QString& account) { return RozbierzNRB(account).NumerBanku; }

bool bankiZapiszListe(TWoxStrings& list, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(list.Lines().join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
    return f.commit();
}

QString bankiZamien(QString name, const QString& what, const QString& with)
{
    const int i = name.indexOf(what, 0, Qt::CaseInsensitive);
    if (i >= 0)
        name.replace(i, what.size(), with);
    return name;
}

} // namespace

TWoxStrings& BankiNumery() { return bankiLista(0); }
TWoxStrings& BankiKody() { return bankiLista(1); }
TWoxStrings& BankiSWIFT() { return bankiLista(2); }
TWoxStrings& UrzedyKody() { return bankiLista(3); }
TWoxStrings& UrzedyPrefiksy() { return bankiLista(4); }

QString FolderWygenerowanychBankow() { return WithTrailingBackslash(CommonDataFolder()); }

void WczytajListyBankowIUrzedow(const QString& folder, bool wbudowane)
{
    QString dir = folder.isEmpty() ? ProgramFolderCached() : folder;
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    TListyBankow& l = bankiListy();
    for (int i = 0; i < 5; ++i) {
        const QString nazwa = QString::fromLatin1(bankiPliki[i]);
        // lists generated here (a writable folder) come before those shipped with the program
        const bool wygenerowana = folder.isEmpty() && QFileInfo::exists(FolderWygenerowanychBankow() + nazwa);
        bankiWczytajPlik(l.listy[i], wygenerowana ? FolderWygenerowanychBankow() : dir, nazwa, wbudowane);
    }
    l.wczytane = true;
}

QString OpisBanku(const QString& Account)
{
    if (Account.trimmed().isEmpty())
        return QString();
    const QString numer = bankiNumer(Account);
    // without the branch list (it does not ship; the directory import writes it) the exact rule
    // would show only the number: the bank's head office by its code names it instead
    if (OpcjaKontrahentow(28, false) && !BankiNumery().IsEmpty()) {
        const QString v = numer.isEmpty() ? QString() : BankiNumery().Value(numer);
        return v.isEmpty() ? QStringLiteral("-") : v;
    }
    TWoxStrings& kody = BankiKody();
    if (kody.IsEmpty())
        return QStringLiteral("(%1)").arg(numer);
    for (int n = 3; n <= 5 && n <= numer.size(); ++n) {
        const QString v = kody.Value(numer.left(n));
        if (!v.isEmpty())
            return v;
    }
    return QStringLiteral("-");
}

QString ZnanaNazwaBanku(const QString& Account)
{
    if (Account.trimmed().isEmpty())
        return QString();
    const QString numer = bankiNumer(Account);
    if (numer.isEmpty())
        return QString();
    const QString oddzial = BankiNumery().Value(numer);
    if (!oddzial.trimmed().isEmpty())
        return oddzial.trimmed();
    TWoxStrings& kody = BankiKody();
    for (int n = 3; n <= 5 && n <= numer.size(); ++n) {
        const QString v = kody.Value(numer.left(n));
        if (!v.trimmed().isEmpty())
            return v.trimmed();
    }
    return QString();
}

TWoxGlyph LogoBanku(const QString& Account)
{
    if (!SprawdzNRB(Account))
        return b_None;
    QString digits;
    for (QChar c : Account)
        if (c.isDigit())
            digits += c;
    bool ok = false;
    const int numer = digits.mid(2, 8).toInt(&ok);
    if (!ok)
        return b_None;
    switch (numer) {
    case 10205558: return z_Bank_INTELIGO;
    case 11402004: return z_Bank_mBank;
    case 11402017: return z_Bank_Multibank;
    default: break;
    }
    switch (numer / 100000) {
    case 101: return z_Bank_NBP;
    case 102: case 144: case 219: return z_Bank_PKOBP;
    case 103: return z_Bank_CITI;
    case 105: return z_Bank_INGBSK;
    case 106: return z_Bank_BPH;
    case 107: case 108: case 110: case 124: return z_Bank_Pekao;
    case 109: return z_Bank_BZWBK2;
    case 113: return z_Bank_BGK;
    case 114: return z_Bank_BRE;
    case 116: return z_Bank_Millennium;
    case 130: return z_Bank_BWE;
    case 132: return z_Bank_Pocztowy;
    case 147: return z_Bank_EUROBANK;
    case 150: return z_Bank_KREDYTBANK;
    case 154: return z_Bank_BOS;
    case 155: return z_Bank_NORDEA;
    case 156: return z_Bank_GETIN;
    case 160: return z_Bank_FORTIS;
    case 168: return z_Bank_INVESTBANK;
    case 169: return z_Bank_DOMINET;
    case 171: case 185: return z_Bank_GE;
    case 175: return z_Bank_Raiffeisen;
    case 188: return z_Bank_DEUTSCHE;
    case 194: return z_Bank_Lukas;
    case 195: return z_Bank_GMAC;
    case 196: return z_Bank_AIG;
    case 203: return z_Bank_BGZ;
    case 213: return z_Bank_VolksWagen;
    case 214: return z_Bank_FIAT;
    case 799: return z_Bank_SKOK;
    default: return b_None;
    }
}

TWynikImportuBankow ImportujBazeBankow(const QString& rawFile, const QString& folder)
{
    QFile f(rawFile);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można otworzyć pliku %1.").arg(rawFile));
    const QList<QByteArray> raw = f.readAll().split('\n');
    TWoxStrings kody, numery, swifty;
    TWynikImportuBankow w;
    for (QByteArray bytes : raw) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (bytes.trimmed().isEmpty())
            continue;
        const QStringList c = platform::decode(bytes, platform::CodePage::Cp852).split(QLatin1Char('\t'));
        if (c.size() < 20)
            throw Exception(QStringLiteral("Wiersz %1 bazy banków ma za mało kolumn (%2).").arg(w.Pozycji + 1).arg(c.size()));
        ++w.Pozycji;
        QString name = c[2].trimmed().isEmpty() ? c[1].trimmed() : c[2].trimmed().section(QLatin1Char(','), 0, 0).trimmed();
        name = bankiZamien(name, QStringLiteral("Spółka Akcyjna"), QStringLiteral("SA"));
        name = bankiZamien(name, QStringLiteral("Bank Spółdzielczy"), QStringLiteral("BS"));
        name = bankiZamien(name, QStringLiteral("Spółdzielcza Kasa Oszczędnościowo-Kredytowa"), QStringLiteral("SKOK"));
        kody.SetLine(c[0].trimmed(), name);
        for (const QString& code : c[3].split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!code.trimmed().isEmpty())
                kody.SetLine(code.trimmed(), name);
        numery.SetLine(c[4].trimmed(), JoinValues(QStringLiteral(" "), {name, c[6].trimmed(), c[7].trimmed()}));
        swifty.SetLine(c[4].trimmed(), c[19].trimmed());
    }
    kody.Sort();
    numery.Sort();
    swifty.Sort();
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    if (!bankiZapiszListe(numery, dir + QString::fromLatin1(bankiPliki[0])) ||
        !bankiZapiszListe(kody, dir + QString::fromLatin1(bankiPliki[1])) ||
        !bankiZapiszListe(swifty, dir + QString::fromLatin1(bankiPliki[2])))
        throw Exception(QStringLiteral("Nie udało się zapisać bazy banków w folderze %1.").arg(dir));
    w.Central = kody.Count();
    w.Oddzialow = numery.Count();
    w.KodowSWIFT = swifty.Count();
    TListyBankow& l = bankiListy();
    if (!l.wczytane)
        WczytajListyBankowIUrzedow();
    const TWoxStrings* nowe[3] = {&numery, &kody, &swifty};
    for (int i = 0; i < 3; ++i) {
        l.listy[i].Clear();
        for (const QString& line : nowe[i]->Lines())
            l.listy[i].Add(line);
    }
    return w;
}

void WygenerujBazeBankow()
{
    if (!TrybDiagnostyczny)
        return;
    // the raw list ships with the program; the lists made of it go where the program may write
    const QString raw = WithTrailingBackslash(ProgramFolderCached()) + QStringLiteral("banki/raw/baza-bankow.txt");
    if (!QFile::exists(raw))
        return;
    TWynikImportuBankow w;
    {
        const TKlepsydra klepsydra;
        w = ImportujBazeBankow(raw, FolderWygenerowanychBankow());
    }
    MsgInfo(QStringLiteral("Zapisałem nowe bazy banków.\nPozycji w bazie: %1\n- central: %2\n- oddziałów: %3\n- kodów SWIFT: %4")
                .arg(w.Pozycji)
                .arg(w.Central)
                .arg(w.Oddzialow)
                .arg(w.KodowSWIFT));
}

void WybierzUrzadSkarbowy(const QString& Caption, const QString& Code, const QString& Name, TWybierzUrzad& Result)
{
    Result = TWybierzUrzad();
    TWoxStrings& urzedy = UrzedyKody();
    if (urzedy.IsEmpty())
        MsgErrorAbort(QStringLiteral("Nie załadowano listy kodów urzędów skarbowych.\n"
                                     "Zapewne nie zainstalowałeś programu prawidłowo. "
                                     "Ponów instalację Pakietu WOX Velto, dodając brakujące elementy."));
    QStringList parts;
    for (const QString& p : {Code, Name})
        if (!p.isEmpty())
            parts << p;
    const QString preset = parts.join(QLatin1Char('='));
    const QStringList lines = urzedy.Lines();
    if (!PickHook)
        AbortMsg();
    const TPickResult pick = PickHook(lines, lines.indexOf(preset), Caption, QString());
    if (!pick.Chosen || pick.Index < 0 || pick.Index >= lines.size())
        AbortMsg();
    const QString line = lines[pick.Index];
    Result.Kod = line.section(QLatin1Char('='), 0, 0);
    Result.Nazwa = line.section(QLatin1Char('='), 1);
    Result.OK = true;
}

void ListaUrzedowSkarbowych(TCustomWoxStrings& Strings)
{
    Strings.Clear();
    TWoxStrings& urzedy = UrzedyKody();
    for (int i = 0; i < urzedy.Count(); ++i) {
        bool ok = false;
        const int code = urzedy.Names(i).toInt(&ok);
        if (ok && code >= 1 && code <= 9998)
            Strings.AddObject(urzedy.ValueFromIndex(i), nullptr, code);
    }
}

void UrzadSkarbowyWgNIP(const QString& NIP, QString& Name)
{
    QString digits;
    for (QChar c : NIP)
        if (c.isDigit())
            digits += c;
    Name = digits.size() >= 3 ? UrzedyPrefiksy().Value(digits.left(3)) : QString();
}

void ZainstalujBanki()
{
    OpisBankuKonta = [](const QString& account) { return OpisBanku(account); };
}
