#pragma once
// A mail of the mail buffer: its fields, its EML file (written for sending, read back on
// import) and sending through the identity's chosen account. Attachments of a mail read from
// an EML file are kept in the mail's own folder and found only there.
#include "core/woxBaseObject.h"
#include "mail/woxChilkat.h"

class TKontoPocztowe;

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

class T_woxMail : public TWoxObject {
    WOX_CLASS(T_woxMail, TWoxObject)
public:
    explicit T_woxMail(int mode = 0, TwoxSimpleObject* owner = nullptr) : TWoxObject(mode, owner) {}

    // Yes/no fields.
    bool Wyslany = false;
    bool ZapisanyIMAP = false;
    bool Pokwitowanie = false;
    bool ConnectError = false;
    bool LoginError = false;
    bool SMTPError = false;
    bool Priorytet = false;
    bool BCC = false;
    bool CzystyTekst = false;
    bool WyslijNatychmiast = false;
    // Texts.
    QString Temat;
    QString Tresc;
    QString Nadawca_Nazwa;
    QString Nadawca_Email;
    QString Odbiorca_Nazwa;
    QString Odbiorca_Email;
    QString GUID_Odbiorcy;
    QString GUID_Dokumentu;
    QString FormatZalacznikow;
    QString Odbiorcy;
    QString CC;
    QString Zalaczniki;
    QString TLS;
    QString ErrorSMTP;
    QString ErrorIMAP;
    QString SklonowanyZ;
    QString SMTP_Pokwitowanie;
    QString SMTP_Serwer;
    QString SMTP_TLS;
    QString BCC_Adres;
    QString Numer;
    // Dates.
    TDateTime Data = 0;
    TDateTime DataWysylki = 0;
    TDateTime File_Date = 0;
    TDateTime DataBledu = 0;
    // Numbers.
    qint32 IleZalacznikow = 0;
    qint32 IleOdbiorcow = 0;
    qint32 IleCC = 0;
    qint32 RozmiarZalacznikow = 0;
    qint32 File_Size = 0;
    qint32 SMTP_Status = 0;

    // Published accessors of the fields the lists and the dump read.
    QString GetTemat() const { return Temat; }
    void SetTemat(const QString& v) { Temat = v; Changed(); }
    QString GetOdbiorcaEmail() const { return Odbiorca_Email; }
    void SetOdbiorcaEmail(const QString& v) { Odbiorca_Email = v; Changed(); }
    QString GetNadawcaEmail() const { return Nadawca_Email; }
    TDateTime GetData() const { return Data; }
    bool GetWyslany() const { return Wyslany; }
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

    bool DoWysylki() const;
    bool Gotowy() const;
    bool Bledy() const;
    bool Brudnopis() const;
    bool FormatHtml() const;
    QString CzystaTresc() const;
    QString Status() const;
    QString NazwyZalacznikow() const;
    QString RozmiarZalacznikowStr() const;
    qint32 IleZnakow() const { return qint32(CzystaTresc().size()); }
    QString DataGodzina() const;
    QString DataGodzinaWysylki() const;
};
