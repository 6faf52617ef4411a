#include "registers/woxVIES.h"

#include "core/woxDefs.h"
#include "core/woxGraniceXML.h"
#include "core/woxJoin.h"
#include "mail/woxChilkat.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxSerwisyOnline.h"

#include <QXmlStreamReader>

namespace {

const QString viesTypes = QStringLiteral("urn:ec.europa.eu:taxud:vies:services:checkVat:types");
const QString viesCrLf = QStringLiteral("\r\n");

[[noreturn]] void viesNiemozliwe(const QString& reason)
{
    throw Exception(JoinScalarValues({QStringLiteral("Sprawdzenie statusu VIES nie jest możliwe."), viesCrLf, reason}));
}

} // namespace

QString ZapytanieVIES(const QString& Kraj, const QString& Numer)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:urn=\"%1\">"
                          "<soapenv:Header/><soapenv:Body><urn:checkVat><urn:countryCode>%2</urn:countryCode>"
                          "<urn:vatNumber>%3</urn:vatNumber></urn:checkVat></soapenv:Body></soapenv:Envelope>")
        .arg(viesTypes, Kraj.toHtmlEscaped(), Numer.toHtmlEscaped());
}

bool OdpowiedzVIES(const QString& Xml, TwoxCheckVIES& Wynik, QString& Fault)
{
    // An element with attributes beyond the bound would tie the parser up for minutes: the
    // answer is no answer, and why is the fault told.
    if (const QString powod = PrzekroczoneGraniceXML(Xml); !powod.isEmpty()) {
        Fault = powod;
        return false;
    }
    QXmlStreamReader x(Xml);
    bool response = false;
    QString elem, valid;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            elem = x.name().toString();
            if (elem == QLatin1String("checkVatResponse") && x.namespaceUri() == viesTypes)
                response = true;
            if (response && (elem == QLatin1String("name") || elem == QLatin1String("address") || elem == QLatin1String("valid"))) {
                const QString t = x.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                if (elem == QLatin1String("valid"))
                    valid = t;
                else if (elem == QLatin1String("name"))
                    Wynik.Nazwa = t == QLatin1String("---") ? QString() : t;
                else
                    Wynik.Adres = t == QLatin1String("---") ? QString() : t;
            } else if (elem == QLatin1String("faultstring")) {
                Fault = x.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            }
        }
    }
    if (x.hasError() || !response || valid.isEmpty())
        return false;
    Wynik.Aktywny = valid == QLatin1String("true") || valid == QLatin1String("1");
    return true;
}

QString OpisBleduVIES(const QString& Fault)
{
    const QString f = Fault.trimmed().toUpper();
    if (f == QLatin1String("INVALID_INPUT"))
        return QStringLiteral("Rejestr VIES uznał kod kraju albo numer za nieprawidłowy.");
    if (f == QLatin1String("SERVICE_UNAVAILABLE"))
        return QStringLiteral("Serwis VIES jest chwilowo niedostępny. Spróbuj później.");
    if (f == QLatin1String("MS_UNAVAILABLE"))
        return QStringLiteral("Rejestr państwa członkowskiego jest chwilowo niedostępny. Spróbuj później.");
    if (f == QLatin1String("TIMEOUT"))
        return QStringLiteral("Rejestr państwa członkowskiego nie odpowiedział w wyznaczonym czasie. Spróbuj później.");
    if (f == QLatin1String("SERVER_BUSY") || f.contains(QLatin1String("MAX_CONCURRENT_REQ")))
        return QStringLiteral("Serwis VIES jest przeciążony. Spróbuj za chwilę.");
    return QStringLiteral("Serwis VIES zgłosił błąd: ") + Fault.left(200);
}

TwoxCheckVIES SprawdzVIES(const QString& Text)
{
    TwoxCheckVIES w;
    const TNIP_UE n = RozdzielNIPUE(Text);
    if (!n.Poprawny) {
        w.Komunikat = QStringLiteral("Numer VAT UE nie jest prawidłowy.");
        return w;
    }
    if (!SprawdzNumerUE(n.Kod, n.Numer))
        throw Exception(JoinScalarValues({QStringLiteral("Czy na pewno chcesz kontynunować? Numer TIN nie wygląda na prawidłowy."),
                                          viesCrLf, n.Kod, n.Numer}));
    w.Kraj = n.Kod;
    w.Numer = n.Numer;
    // The register knows Greece as EL and takes the number without blanks or dashes.
    QString kraj = n.Kod.toUpper();
    if (kraj == QLatin1String("GR"))
        kraj = QStringLiteral("EL");
    QString numer;
    for (QChar c : n.Numer)
        if (c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('*') || c == QLatin1Char('.'))
            numer += c;

    TChilkatRequest r;
    r.Verb = QStringLiteral("POST");
    r.Url = AdresVIES();
    r.ContentType = QStringLiteral("text/xml; charset=utf-8");
    r.Headers << qMakePair(QStringLiteral("SOAPAction"), QStringLiteral("\"\""));
    r.Body = ZapytanieVIES(kraj, numer).toUtf8();
    TServerFileStamp a;
    {
        TKursorZajety kursor;
        TWoxChilkat::Wykonaj(r, QString(), a);
    }
    if (const QString powod = PrzekroczoneGraniceXML(a.Tresc); !powod.isEmpty())
        viesNiemozliwe(QStringLiteral("Serwis VIES przysłał odpowiedź, której program nie czyta: ") + powod);
    QString fault;
    const bool answered = OdpowiedzVIES(a.Tresc, w, fault);
    if (!answered) {
        if (!fault.isEmpty())
            viesNiemozliwe(OpisBleduVIES(fault));
        if (!a.Ok && a.Status >= 587)
            viesNiemozliwe(a.Tresc.isEmpty() ? a.Blad : a.Tresc);
        viesNiemozliwe(a.Ok ? QStringLiteral("Serwis VIES przysłał odpowiedź w nieznanym formacie.")
                            : JoinScalarValues({QStringLiteral("Kod odpowiedzi:"), a.Status, a.Blad}));
    }
    w.Czas = Now();
    w.Sprawdzono = true;
    QStringList t;
    t << (w.Aktywny ? QStringLiteral("Numer VAT UE jest aktywny w VIES.") : QStringLiteral("Numer VAT UE nie jest aktywny w VIES."));
    t << kraj + QLatin1Char(' ') + numer;
    if (!w.Nazwa.isEmpty())
        t << QStringLiteral("Nazwa: ") + w.Nazwa;
    if (!w.Adres.isEmpty())
        t << QStringLiteral("Adres: ") + QString(w.Adres).replace(QLatin1Char('\n'), QStringLiteral(", "));
    w.Odpowiedz = t.join(viesCrLf);
    return w;
}
