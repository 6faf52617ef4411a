#include "store/WoxGenericList.h"

#include "core/WoxFiles.h"
#include "core/woxCompress.h"
#include "core/woxDefs.h"
#include "core/woxStream.h"
#include "platform/CodePages.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxNumerowanie.h"

#include <cstring>

WOX_DEFINE_CLASS(TWoxCommonObject,
    WOX_PROP(WprowadzonyDoObrotu, PublishedObrot, SetPublishedObrot),
    WOX_DATE_RO(DataWprowadzeniaDoObrotu, GetDataWprowadzeniaDoObrotu))
WOX_DEFINE_CLASS(TwoxGenericItem)

namespace {

const QString genericCrlf = QStringLiteral("\r\n");
const char genericSignature[12] = {'\xD7', '\xD7', '\x46', '\x4F', '\x52', '\x4D', '\x40', '\x54', '\xD7', '\x58', '\x33', '\xD7'};
const QByteArray genericLongMark = QByteArray("\xFF\xFE\xFD\xFC", 4);
constexpr int genericPlainTextMax = 1024;

qint64 zyweGeneryczne = 0;

bool genericIsDefault(const QString& v) { return v.isEmpty(); }
bool genericIsDefault(qint32 v) { return v == 0; }
bool genericIsDefault(quint8 v) { return v == 0; }
bool genericIsDefault(Currency v) { return v.isZero(); }
bool genericIsDefault(double v) { return v == 0; }

TwoxGenericItem& asGeneric(TObject& o) { return static_cast<TwoxGenericItem&>(o); }
const TwoxGenericItem& asGeneric(const TObject& o) { return static_cast<const TwoxGenericItem&>(o); }

} // namespace

QString PrefiksTekstuSkompresowanego()
{
    static const QString prefix = QStringLiteral("wox@PK") + platform::decode(genericLongMark, platform::CodePage::Windows1250) +
                                  QStringLiteral("//");
    return prefix;
}

// ---- TWoxCommonObject ----

void TWoxCommonObject::DodajTekstyWyszukiwania(QString& text) { text.clear(); }

bool TWoxCommonObject::ZawieraTekst(const QString&) { return false; }

TNumerowanie* TWoxCommonObject::GetNumerowanie()
{
    MsgErrorAbortJoin({QStringLiteral("Błąd techniczny: brak numerowania."), genericCrlf, ClassName()});
}

QString TWoxCommonObject::GetKolejnyNumer()
{
    TNumerowanie* series = GetNumerowanie();
    numerZSerii_ = series ? series->GetKolejnyNumer() : QString();
    return numerZSerii_;
}

TWoxCommonObject* TWoxCommonObject::GetWlascicielWspolny() const
{
    return dynamic_cast<TWoxCommonObject*>(GetWlasciciel());
}

void TWoxCommonObject::PrzedZapisemDoBazy(TBazaX1&)
{
    if (numerZSerii_.isEmpty())
        return;
    const QString taken = numerZSerii_;
    // Checked once, when the number first reaches a store file; a number typed over it is
    // the user's own.
    numerZSerii_.clear();
    if (NumerObiektu(*this) != taken)
        return;
    TNumerowanie* series = nullptr;
    try {
        series = GetNumerowanie();
    } catch (const Exception&) {
        return;
    }
    if (!series || !series->NumerZajety(taken, this))
        return;
    const QString free = series->NastepnyWolny(this);
    bool set = false;
    BezZmian([&] { set = UstawNumerObiektu(*this, free); });
    if (!set)
        return;
    SetPropList(nullptr);
    GetIndeks()->Version = -1;
    LogMsg(JoinValues(QStringLiteral(" "), {QStringLiteral("Numer"), taken, QStringLiteral("został już nadany na innym stanowisku;"),
                                            ClassName(), QStringLiteral("otrzymał numer"), free}));
}

void TWoxCommonObject::Synchronizuj(TSynchronizujMnie& wynik)
{
    wynik = TSynchronizujMnie();
    TqWox_dm* dm = qWox_dmJesliJest();
    if (!GetBazaX1())
        wynik.BrakBazy = true;
    else if (dm && dm->SQLGotowy())
        SynchronizujZSQL(this, wynik);
    else
        wynik.BrakSQL = true;
    const QString earlier = wynik.Komunikat;
    QString text = JoinValues(QStringLiteral(" "),
                              {QStringLiteral("Synchronizacja została zakończona."), wynik.Aktualny ? QStringLiteral("Obiekt jest aktualny") : QString(),
                               wynik.BrakBazy ? QStringLiteral("Nie znalazłem bazy danych, do której należy ten obiekt.") : QString(),
                               wynik.BrakSQL ? QStringLiteral("Baza SQL nie jest prawidłowo podłączona.") : QString(), genericCrlf,
                               wynik.Zmieniony ? QStringLiteral("Wykonałem zmiany w bazie danych. Jeśli tabela nie zostanie odświeżona, naciśnij F5 albo uruchom ponownie program.")
                                               : QStringLiteral("Nic nie zostało zmienione.")});
    if (wynik.Bledy > 0)
        text += genericCrlf + QStringLiteral("Ilość problemów: ") + QString::number(wynik.Bledy);
    if (!earlier.isEmpty())
        text += genericCrlf + earlier;
    wynik.Komunikat = text;
}

void TWoxCommonObject::PokazNieaktualny(const QString& prefiks)
{
    TwoxCustomCommonObject::PokazNieaktualny();
    if (!NieaktualnyWgSQL())
        return;
    MsgErrorAbortJoin({prefiks, genericCrlf, QStringLiteral("Obiekt jest nieaktualny i wymaga synchronizacji z SQL."), genericCrlf,
                       QStringLiteral("Funkcję synchronizacji znajdziesz pod prawym klawiszem myszy:"), genericCrlf,
                       QStringLiteral("Więcej - Synchronizuj z SQL Możesz też użyć opcji Funkcje standardowe - Chronologia - Synchronizuj z SQL."),
                       genericCrlf, genericCrlf,
                       QStringLiteral("To może być normalne, jeśli pracujesz w sieci i ktoś inny w międzyczasie zmienił te dane."), genericCrlf,
                       QStringLiteral("Jeśli nie pracujesz w sieci i taki komunikat się powtarza, skontaktuj się z pomocą techniczną.")});
}

// ---- TwoxGenericItem ----

TwoxGenericItem::TwoxGenericItem(int mode, TwoxSimpleObject* owner) : TWoxCommonObject(mode, owner) { ++zyweGeneryczne; }

TwoxGenericItem::~TwoxGenericItem() { --zyweGeneryczne; }

qint64 TwoxGenericItem::LiczbaZywych() { return zyweGeneryczne; }

template <class T>
void TwoxGenericItem::ustaw(QVector<T>& store, int index, const T& value)
{
    if (index < 0)
        return;
    if (index >= store.size()) {
        if (genericIsDefault(value))
            return;
        // A store of 256 or more cannot be written: refuse here, not when saving fails.
        if (index > MaxIndeks)
            throw Exception(QStringLiteral("Indeks pola %1 poza zakresem 0-%2 w obiekcie %3.")
                                .arg(index)
                                .arg(MaxIndeks)
                                .arg(ClassName()));
        store.resize(index + 1);
    }
    if (store[index] == value)
        return;
    store[index] = value;
    SetModified(true);
}

void TwoxGenericItem::SetString(int index, const QString& value) { ustaw(strings_, index, value); }
void TwoxGenericItem::SetInteger(int index, qint32 value) { ustaw(ints_, index, value); }
void TwoxGenericItem::SetBoolean1(int index, bool value) { ustaw(b1_, index, quint8(value ? 1 : 0)); }
void TwoxGenericItem::SetBoolean2(int index, bool value) { ustaw(b2_, index, quint8(value ? 1 : 0)); }
void TwoxGenericItem::SetCurrency(int index, Currency value) { ustaw(curr_, index, value); }
void TwoxGenericItem::SetDateTime(int index, TDateTime value) { ustaw(dates_, index, value); }
void TwoxGenericItem::SetWideString(int index, const QString& value) { ustaw(wide_, index, value); }

void TwoxGenericItem::SetTekstSkompresowany(int index, const QString& value)
{
    if (value.size() <= genericPlainTextMax) {
        SetString(index, value);
        return;
    }
    SetString(index, PrefiksTekstuSkompresowanego() + TwoxCompress::CompressText(value));
}

QString TwoxGenericItem::GetTekstSkompresowany(int index)
{
    const QString stored = GetString(index);
    const QString& prefix = PrefiksTekstuSkompresowanego();
    if (stored.size() < prefix.size() || !stored.startsWith(prefix))
        return stored;
    const QString text = TwoxCompress::DecompressText(stored.mid(prefix.size()));
    ++rozwiniete_;
    przyrost_ += int(text.size() - stored.size());
    return text;
}

void TwoxGenericItem::SaveToStream(TwoxStream& stream) const
{
    TWoxCommonObject::SaveToStream(stream);
    const qsizetype counts[7] = {b1_.size(), b2_.size(), strings_.size(), dates_.size(), ints_.size(), curr_.size(), wide_.size()};
    for (qsizetype n : counts)
        if (n > 255)
            throw Exception(QStringLiteral("Obiekt %1 ma za dużo pól (%2), nie może zostać zapisany.").arg(ClassName()).arg(n));
    stream.WriteBuffer(genericSignature, 12);
    for (qsizetype n : counts)
        stream.WriteByte(quint8(n));
    stream.WriteByte(0);
    for (const QString& s : strings_)
        stream.WriteString(s);
    for (quint8 b : b1_)
        stream.WriteByte(b);
    for (quint8 b : b2_)
        stream.WriteByte(b);
    for (qint32 v : ints_)
        stream.WriteInteger(v);
    for (Currency v : curr_)
        stream.WriteCurrency(v);
    for (TDateTime v : dates_)
        stream.WriteDateTime(v);
}

void TwoxGenericItem::LoadFromStream(TwoxStream& stream)
{
    TWoxCommonObject::LoadFromStream(stream);
    const qint64 start = stream.Position();
    char head[20] = {};
    bool typed = false;
    if (stream.Size() - start >= 20) {
        stream.ReadBuffer(head, 20);
        typed = std::memcmp(head, genericSignature, 12) == 0;
    }
    if (typed) {
        b1_.resize(quint8(head[12]));
        b2_.resize(quint8(head[13]));
        strings_.resize(quint8(head[14]));
        dates_.resize(quint8(head[15]));
        ints_.resize(quint8(head[16]));
        curr_.resize(quint8(head[17]));
        wide_.resize(quint8(head[18]));
        for (QString& s : strings_)
            s = stream.ReadString();
        for (quint8& b : b1_)
            b = stream.ReadByte();
        for (quint8& b : b2_)
            b = stream.ReadByte();
        for (qint32& v : ints_)
            v = stream.ReadInteger();
        for (Currency& v : curr_)
            v = stream.ReadCurrency();
        for (TDateTime& v : dates_)
            v = stream.ReadDateTime();
        return;
    }
    // The two older bodies: eleven strings, or twenty-one behind a mark.
    stream.Seek(start);
    const QByteArray first = stream.ReadRawString();
    if (first == genericLongMark) {
        strings_.resize(21);
        for (QString& s : strings_)
            s = stream.ReadString();
    } else {
        strings_.resize(11);
        strings_[0] = platform::decode(first, platform::CodePage::Windows1250);
        for (int i = 1; i < 11; ++i)
            strings_[i] = stream.ReadString();
    }
    ints_.resize(8);
    for (qint32& v : ints_)
        v = stream.ReadInteger();
    b2_.resize(12);
    for (quint8& b : b2_)
        b = stream.ReadByte();
    curr_.resize(11);
    for (Currency& v : curr_)
        v = stream.ReadCurrency();
    b1_.resize(11);
    for (quint8& b : b1_)
        b = stream.ReadByte();
    dates_.resize(11);
    for (TDateTime& v : dates_)
        v = stream.ReadDateTime();
    wide_.clear();
}

void TwoxGenericItem::SaveExtra(TwoxStream& stream) const
{
    TWoxCommonObject::SaveExtra(stream);
    for (const QString& w : wide_)
        stream.WriteCompressedWideString(w);
}

void TwoxGenericItem::LoadExtra(TwoxStream& stream)
{
    TWoxCommonObject::LoadExtra(stream);
    for (QString& w : wide_) {
        bool compressed = false;
        int saved = 0;
        stream.ReadCompressedWideString(compressed, saved, w);
        if (compressed) {
            ++rozwiniete_;
            przyrost_ += saved;
        }
    }
}

void TwoxGenericItem::CopyDaneFrom(TWoxBaseObject* source)
{
    Lock();
    try {
        TWoxCommonObject::CopyDaneFrom(source);
        if (auto* g = dynamic_cast<TwoxGenericItem*>(source); g && g != this) {
            const auto pad = [](auto& store, int n) {
                if (store.size() < n)
                    store.resize(n);
            };
            pad(b1_, 11);
            pad(b2_, 12);
            pad(ints_, 8);
            pad(curr_, 11);
            pad(dates_, 11);
            for (int i = 0; i < g->strings_.size(); ++i)
                SetString(i, g->strings_[i]);
            for (int i = 0; i < g->ints_.size(); ++i)
                SetInteger(i, g->ints_[i]);
            for (int i = 0; i < g->curr_.size(); ++i)
                SetCurrency(i, g->curr_[i]);
            for (int i = 0; i < g->b1_.size(); ++i)
                SetBoolean1(i, g->b1_[i] != 0);
            for (int i = 0; i < g->b2_.size(); ++i)
                SetBoolean2(i, g->b2_[i] != 0);
            for (int i = 0; i < g->dates_.size(); ++i)
                SetDateTime(i, g->dates_[i]);
        }
    } catch (...) {
        SetModified(true);
        Unlock();
        throw;
    }
    SetModified(true);
    Unlock();
}

void TwoxGenericItem::DodajTekstyWyszukiwania(QString& text)
{
    TWoxCommonObject::DodajTekstyWyszukiwania(text);
    const auto add = [&](const QString& s) {
        if (s.isEmpty())
            return;
        if (!text.isEmpty())
            text += genericCrlf;
        text += s;
    };
    for (const QString& s : strings_)
        add(s);
    for (const QString& w : wide_)
        add(platform::decode(platform::encode(w, platform::CodePage::Windows1250), platform::CodePage::Windows1250));
}

bool TwoxGenericItem::ZawieraTekst(const QString& query)
{
    if (query.isEmpty() || TWoxCommonObject::ZawieraTekst(query))
        return true;
    for (const QString& s : strings_)
        if (!s.isEmpty() && s.contains(query, Qt::CaseInsensitive))
            return true;
    for (const QString& w : wide_)
        if (!w.isEmpty() && w.contains(query, Qt::CaseInsensitive))
            return true;
    return false;
}

// ---- Property thunks ----

namespace woxgeneric {
QVariant getString(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetString(p.Index); }
void setString(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetString(p.Index, v.toString()); }
QVariant getTekstSkompresowany(const TObject& o, const TPropInfo& p)
{
    return const_cast<TwoxGenericItem&>(asGeneric(o)).GetTekstSkompresowany(p.Index);
}
void setTekstSkompresowany(TObject& o, const TPropInfo& p, const QVariant& v)
{
    asGeneric(o).SetTekstSkompresowany(p.Index, v.toString());
}
QVariant getInteger(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetInteger(p.Index); }
void setInteger(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetInteger(p.Index, v.toInt()); }
QVariant getBoolean1(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetBoolean1(p.Index); }
void setBoolean1(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetBoolean1(p.Index, v.toBool()); }
QVariant getBoolean2(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetBoolean2(p.Index); }
void setBoolean2(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetBoolean2(p.Index, v.toBool()); }
QVariant getCurrency(const TObject& o, const TPropInfo& p) { return QVariant::fromValue(asGeneric(o).GetCurrency(p.Index)); }
void setCurrency(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetCurrency(p.Index, v.value<Currency>()); }
QVariant getDateTime(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetDateTime(p.Index); }
void setDateTime(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetDateTime(p.Index, v.toDouble()); }
QVariant getWideString(const TObject& o, const TPropInfo& p) { return asGeneric(o).GetWideString(p.Index); }
void setWideString(TObject& o, const TPropInfo& p, const QVariant& v) { asGeneric(o).SetWideString(p.Index, v.toString()); }
} // namespace woxgeneric
