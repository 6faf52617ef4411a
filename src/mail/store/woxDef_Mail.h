#pragma once
// A mail of the mail buffer: a stored record of the mail store "Maile.wox" (its fields in
// the typed stores of the generic item), its EML file (written for sending, read back on
// import) and sending through the identity's chosen account. Attachments of a mail read from
// an EML file are kept in the mail's own folder and found only there.
//
//     ZarejestrujKlasyMaili();                       // once at start
//     auto m = TwoxMail::CreateFromKonto(konto);
//     BazaMaili()->AddItem(m.release());             // stored; later edits save themselves
#include "mail/woxChilkat.h"
#include "store/WoxGenericList.h"

class TBazaX1;
class TKontoPocztowe;
class TNumerowanie;

constexpr quint16 MailClassId = 20505;

// Largest EML file sent without asking.
constexpr qint64 MaksRozmiarEML = 9961472;

struct TStatystykaMaili {
    qint32 Gotowe = 0;
    qint32 Brudnopisy = 0;
    qint32 DoWysylki = 0;
    qint32 Wyslane = 0;
    qint32 BledyPolaczenia = 0;
    qint32 BledyLogowania = 0;
    qint32 BledyStatusu = 0;
    qint32 Usuniete = 0;
};

class T_woxMail : public TwoxGenericItem {
    WOX_CLASS(T_woxMail, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    // Yes/no fields (main Boolean store).
    bool Wyslany() const { return GetBoolean1(0); }
    void SetWyslany(bool v) { SetBoolean1(0, v); }
    bool ZapisanyIMAP() const { return GetBoolean1(1); }
    void SetZapisanyIMAP(bool v) { SetBoolean1(1, v); }
    bool Pokwitowanie() const { return GetBoolean1(2); }
    void SetPokwitowanie(bool v) { SetBoolean1(2, v); }
    bool ConnectError() const { return GetBoolean1(4); }
    void SetConnectError(bool v) { SetBoolean1(4, v); }
    bool LoginError() const { return GetBoolean1(5); }
    void SetLoginError(bool v) { SetBoolean1(5, v); }
    bool SMTPError() const { return GetBoolean1(6); }
    void SetSMTPError(bool v) { SetBoolean1(6, v); }
    bool Priorytet() const { return GetBoolean1(7); }
    void SetPriorytet(bool v) { SetBoolean1(7, v); }
    bool BCC() const { return GetBoolean1(8); }
    void SetBCC(bool v) { SetBoolean1(8, v); }
    bool CzystyTekst() const { return GetBoolean1(9); }
    void SetCzystyTekst(bool v) { SetBoolean1(9, v); }
    bool WyslijNatychmiast() const { return GetBoolean1(10); }
    void SetWyslijNatychmiast(bool v) { SetBoolean1(10, v); }
    // Texts.
    QString Temat() const { return GetString(0); }
    void SetTemat(const QString& v) { SetString(0, v); }
    QString Tresc() const { return GetString(1); }
    void SetTresc(const QString& v) { SetString(1, v); }
    QString Nadawca_Nazwa() const { return GetString(2); }
    void SetNadawca_Nazwa(const QString& v) { SetString(2, v); }
    QString Nadawca_Email() const { return GetString(3); }
    void SetNadawca_Email(const QString& v) { SetString(3, v); }
    QString Odbiorca_Nazwa() const { return GetString(4); }
    void SetOdbiorca_Nazwa(const QString& v) { SetString(4, v); }
    QString Odbiorca_Email() const { return GetString(5); }
    void SetOdbiorca_Email(const QString& v) { SetString(5, v); }
    QString GUID_Odbiorcy() const { return GetString(6); }
    void SetGUID_Odbiorcy(const QString& v) { SetString(6, v); }
    QString GUID_Dokumentu() const { return GetString(7); }
    void SetGUID_Dokumentu(const QString& v) { SetString(7, v); }
    QString FormatZalacznikow() const { return GetString(8); }
    void SetFormatZalacznikow(const QString& v) { SetString(8, v); }
    QString Odbiorcy() const { return GetString(9); }
    void SetOdbiorcy(const QString& v) { SetString(9, v); }
    QString CC() const { return GetString(10); }
    void SetCC(const QString& v) { SetString(10, v); }
    QString Zalaczniki() const { return GetString(11); }
    void SetZalaczniki(const QString& v) { SetString(11, v); }
    QString TLS() const { return GetString(12); }
    void SetTLS(const QString& v) { SetString(12, v); }
    QString ErrorSMTP() const { return GetString(13); }
    void SetErrorSMTP(const QString& v) { SetString(13, v); }
    QString ErrorIMAP() const { return GetString(14); }
    void SetErrorIMAP(const QString& v) { SetString(14, v); }
    QString SklonowanyZ() const { return GetString(15); }
    void SetSklonowanyZ(const QString& v) { SetString(15, v); }
    QString SMTP_Pokwitowanie() const { return GetString(16); }
    void SetSMTP_Pokwitowanie(const QString& v) { SetString(16, v); }
    QString SMTP_Serwer() const { return GetString(17); }
    void SetSMTP_Serwer(const QString& v) { SetString(17, v); }
    QString SMTP_TLS() const { return GetString(19); }
    void SetSMTP_TLS(const QString& v) { SetString(19, v); }
    QString BCC_Adres() const { return GetString(20); }
    void SetBCC_Adres(const QString& v) { SetString(20, v); }
    QString Numer() const { return GetString(21); }
    void SetNumer(const QString& v) { SetString(21, v); }
    // Dates.
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataWysylki() const { return GetDateTime(1); }
    void SetDataWysylki(TDateTime v) { SetDateTime(1, v); }
    TDateTime File_Date() const { return GetDateTime(2); }
    void SetFile_Date(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataBledu() const { return GetDateTime(3); }
    void SetDataBledu(TDateTime v) { SetDateTime(3, v); }
    // Numbers.
    qint32 IleZalacznikow() const { return GetInteger(0); }
    void SetIleZalacznikow(qint32 v) { SetInteger(0, v); }
    qint32 IleOdbiorcow() const { return GetInteger(1); }
    void SetIleOdbiorcow(qint32 v) { SetInteger(1, v); }
    qint32 IleCC() const { return GetInteger(2); }
    void SetIleCC(qint32 v) { SetInteger(2, v); }
    qint32 RozmiarZalacznikow() const { return GetInteger(4); }
    void SetRozmiarZalacznikow(qint32 v) { SetInteger(4, v); }
    qint32 File_Size() const { return GetInteger(5); }
    void SetFile_Size(qint32 v) { SetInteger(5, v); }
    qint32 SMTP_Status() const { return GetInteger(6); }
    void SetSMTP_Status(qint32 v) { SetInteger(6, v); }
};

class TwoxMail : public T_woxMail {
    WOX_CLASS(TwoxMail, T_woxMail)
public:
    explicit TwoxMail(int mode = 0, TwoxSimpleObject* owner = nullptr);

    static std::unique_ptr<TwoxMail> CreateFromKonto(const QString& Email);
    static std::unique_ptr<TwoxMail> CreateForward(const TwoxMail* Source);

    QString PlikEML();
    // The folder of this mail's attachments read from an EML file.
    QString FolderZalacznikow();
    // A line of Zalaczniki as a file path: a bare name lies in the mail's own folder.
    QString SciezkaZalacznika(const QString& Line);

    bool UtworzEML(const QString& Path = QString());
    bool WczytajEML(const QString& Path = QString());
    virtual void DodajZalaczniki(const QString& Lines);
    void Wyslij(TwoxSendMail& Result);
    QString GetZnacznikText() const override;
    // The mail's editor window; without the mail windows the function is not available.
    bool EdytujProsto() override;
    // The mail prints as its page, the view "e-mail" (the buffer's preview shows the same).
    bool WybierzWzorzecWydruku() override;

    bool DoWysylki() const;
    bool Gotowy() const;
    bool Bledy() const;
    bool Brudnopis() const;
    bool FormatHtml() const;
    QString CzystaTresc() const;
    // The body for the mail's page: its plain text escaped, each line break kept as "<br>" (a
    // page field named "html…" is put in as it is).
    QString htmlTresc() const;
    QString Status() const;
    QString NazwyZalacznikow() const;
    QString RozmiarZalacznikowStr() const;
    qint32 IleZnakow() const { return qint32(CzystaTresc().size()); }
    QString DataGodzina() const;
    QString DataGodzinaWysylki() const;

    // The mail of the store whose GUID is the file name's part before the first "."; nullptr
    // for an empty name, a GUID the store does not hold or an object of another class.
    static TwoxMail* ZnajdzDlaPliku(const QString& FileName);
    // Counts over every mail of the store; a deleted mail counts only as deleted.
    static void Statystyka(TStatystykaMaili& Stat);

    TIndeks* BuildIndeks() override;
    TNumerowanie* GetNumerowanie() override;
};

// The mail windows sit above the buffer and fill this at start.
struct TOknaMailiHooks {
    std::function<bool(TwoxMail& mail)> EdytujMail;   // the editor; true on "Gotowe"
};
extern TOknaMailiHooks OknaMailiHooks;

// The mail store (store 51 over "Maile.wox" in the identity folder), made on first use.
TBazaX1* BazaMaili();
// Registers the mail class under its class id with its store number.
void ZarejestrujKlasyMaili();
