#pragma once
// One e-mail as an EML (MIME) file: header fields, recipients, plain and HTML bodies and
// attachments; written and read here, sent by the transport. Texts that fit Windows-1250 go
// out in it, any other text in UTF-8, so no character is lost.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TEmailAdres {
    QString Nazwa;
    QString Adres;
};

struct TEmailZalacznik {
    QString Nazwa;          // file name without folders
    QString ContentType;
    QByteArray Dane;
};

class TChilkatEmail {
public:
    QString Charset = QStringLiteral("windows-1250");
    QString Mailer;
    QString FromName;
    QString FromAddress;
    QString EmailDateStr;
    QString Subject;
    QString Body;           // plain text
    QString HtmlBody;       // empty: no HTML part
    QList<TEmailAdres> To;
    QList<TEmailAdres> Cc;
    QList<TEmailAdres> Bcc;
    QString ReplyTo;
    bool ReturnReceipt = false;
    // "<unique@domain>"; a message without one gets its own on the first render and keeps it.
    QString MessageId;
    QList<TEmailZalacznik> Attachments;

    // Extra header fields in the order they were set (X-WOX-..., X-Priority).
    void AddHeaderField(const QString& Name, const QString& Value);
    void RemoveHeaderField(const QString& Name);
    QString GetHeaderField(const QString& Name) const;
    const QList<QPair<QString, QString>>& HeaderFields() const { return headers_; }

    // Adds a file; the content type, or empty when the file cannot be read.
    QString AddFileAttachment(const QString& Path);

    // The message; without the Bcc header when it goes to a server.
    QByteArray Render(bool ForSending) const;
    bool SaveEml(const QString& Path) const;
    bool LoadEml(const QString& Path);
    bool LoadFromBytes(const QByteArray& Data);
    QString LastErrorText() const { return lastError_; }

    // Every recipient address (To, Cc, Bcc), each once, ignoring case.
    QStringList AllRecipients() const;

private:
    QList<QPair<QString, QString>> headers_;
    QString lastError_;
    mutable QString madeId_;
};

// A header text with encoded words decoded.
QString DecodeMimeHeader(const QByteArray& Value);
// Addresses of a header value ("Name" <a@b>, c@d).
QList<TEmailAdres> ParseAddressList(const QString& Value);
