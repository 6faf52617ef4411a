#pragma once
// How the maintenance tool talks to the user and what it records: every message of the core
// (MsgInfo, MsgAsk, MsgErrorAbort) passes through TNarzedziaKomunikaty, which turns the text
// into plain text, picks the kind of box by the text's "?" and "!", writes the answer to the
// tool's monthly log and hands the box to the real message interface beneath it.
#include "platform/MessageBoxes.h"

#include <QString>
#include <QStringList>

// The tool's log: "WOX-yyyy-mm.log" in its log folder, and a debug list of every message that
// is written to "Debug-yyyy-mm.log" once it holds more than 20 lines.
class TNarzedziaLog {
public:
    // Folder: where the log files go (made on first use); Program: the tool's file name.
    TNarzedziaLog(const QString& Folder, const QString& Program, const QStringList& Args);
    ~TNarzedziaLog();

    void Zapisz(const QString& Text);
    void DodajDoDebug(const QString& Text);
    void ZapiszDebug();

    QString Folder() const { return folder_; }
    QString PlikLogu() const;
    QString PlikDebug() const;

    // The log the tool writes to; null when none was set up.
    static TNarzedziaLog* Biezacy();
    static void UstawBiezacy(TNarzedziaLog* Log);

private:
    QString folder_;
    QString prefix_;
    QStringList debug_;
};

// The text as the tool shows it: "|" as blanks, HTML as plain text, the leading marks dropped
// and "\n" as line breaks (unless the text holds a Windows path).
QString TekstKomunikatuNarzedzia(const QString& Text);

class TNarzedziaKomunikaty : public platform::MessageUi {
public:
    // Inner: the box that is shown in the end; Program: the tool's file name for the caption.
    TNarzedziaKomunikaty(platform::MessageUi* Inner, const QString& Program);
    bool show(const platform::MessageRequest& Request) override;

    QString Tytul() const { return caption_; }

private:
    platform::MessageUi* inner_;
    QString caption_;
};
