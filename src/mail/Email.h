#pragma once
// Mail accounts of the user: one sender address with its SMTP and optional IMAP settings,
// kept under Software\WOX\woxMailer\<address> and shared by every identity. The password is
// kept enciphered under the user's own key; the signature is kept with the account.
#include "core/woxBaseObject.h"

#include <functional>
#include <memory>

class TwoxReg;
class TwoxObjectList;

// What accounts need from higher areas; they register these at start.
struct TKontoHooks {
    std::function<QString()> EmailUzytkownika;              // the own company's e-mail
    std::function<bool(class TKontoPocztowe&)> EdytujKonto; // the account window; true on "Gotowe"
};
extern TKontoHooks KontoHooks;

// The identity's option of the chosen account.
constexpr int OpcjaKontoMaila = 37;

class TKontoPocztowe : public TWoxObject {
    WOX_CLASS(TKontoPocztowe, TWoxObject)
public:
    explicit TKontoPocztowe(const QString& Email = QString());
    ~TKontoPocztowe() override;

    // Every account of the user, read once; the list owns them until Usun or ZwolnijKonta.
    static TwoxObjectList& Konta();
    static void ZwolnijKonta();
    static TKontoPocztowe* ZnajdzKonto(const QString& Email);
    static QStringList PodpowiedzSMTP(const QString& Email);
    static QStringList PodpowiedzIMAP(const QString& Email);
    static QString DomenaSMTP(const QString& Email);
    static QString DomenaIMAP(const QString& Email);

    void Wczytaj();
    void Zapisz();
    QString GetHaslo() const;
    void SetHaslo(const QString& Plain);
    QString GetKlucz() const;
    QString KluczRejestru() const;
    bool Zapisane() const;
    bool KompletnySMTP() const;
    bool KompletnyIMAP() const;
    bool Kompletne() const;
    // Asks, then deletes the key; raises through MsgErrorAbortJoin when it cannot.
    void Usun();

    bool EdytujProsto();
    void Changed() override;
    // A working copy (the account window's tests) is never written to the registry.
    void SetTylkoWPamieci(bool v) { tylkoWPamieci_ = v; }
    bool TylkoWPamieci() const { return tylkoWPamieci_; }

    // Published properties.
    QString Email() const { return email_; }
    void SetEmail(const QString& v);
    QString Nazwa() const;
    void SetNazwa(const QString& v) { set(nazwa_, v); }
    QString Nadawca() const;
    void SetNadawca(const QString& v) { set(nadawca_, v); }
    QString ReplyTo() const { return replyTo_; }
    void SetReplyTo(const QString& v) { set(replyTo_, v); }
    QString Podpis() const { return podpis_; }
    void SetPodpis(const QString& v) { set(podpis_, v); }
    bool DodajPodpis() const { return dodajPodpis_; }
    void SetDodajPodpis(bool v) { set(dodajPodpis_, v); }
    QString Domena() const { return DomenaSMTP(email_); }
    QString OpisTLS() const;
    QString Szczegoly() const;
    bool ZgodnyUzytkownik() const;
    bool AktywneWybrane() const;
    void SetAktywneWybrane(bool v);

    // Published for the property-less readers (window, transport).
    QString Login;
    QString Serwer;
    QString Port;
    QString SerwerIMAP;
    QString PortIMAP;
    bool IMAP = false;
    bool ZapiszSentDoIMAP = false;
    QString IMAP_FolderSent;
    int PoziomTLS = 0;           // 0 TLS 1.1, 1 TLS 1.2, 2 TLS 1.3 (shown only; TLS 1.2 is always the least)
    bool Implicit = false;

    // Registry access for the property readers of the window (strings by value name).
    void UstawPole(const QString& Name, const QString& Value);

private:
    template <class T> void set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }
    TwoxReg& reg();

    QString email_;
    mutable QString nazwa_;
    mutable QString nadawca_;
    QString replyTo_;
    QString podpis_;
    bool dodajPodpis_ = false;
    QString cryptedPass_;
    mutable QString key_;
    std::unique_ptr<TwoxReg> reg_;
    bool loading_ = false;
    bool tylkoWPamieci_ = false;
};

// Host names: letters, digits, hyphens and dots, labels of 1 to 63, at most 253 in all.
bool IsValidHostName(const QString& Host);
