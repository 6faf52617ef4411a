#pragma once
// What the PDF writer of the toolkit lacks: the outline (the title with one entry a page) and
// the owner-password protection against changes. Both are added to a written file with qpdf, which
// the PDF files module links (woxModulPlikowPdf.h).
#include <QSizeF>
#include <QString>

// Adds the outline (and, with PageMm, sets every page's box to that exact size: the writer
// rounds paper sizes to whole points) and, with Protect, encrypts the file (no open password; changes, form
// filling, annotating and page assembly refused). The file is replaced only on success.
bool UzupelnijPdf(const QString& FileName, const QString& Title, bool Protect, const QString& OwnerPassword,
                  QString* Error = nullptr, const QSizeF& PageMm = QSizeF());

// The owner password of protected PDFs: the setting kept sealed for the user, else the PDF
// file's own name (the rule the program always had).
QString HasloWlascicielaPdf(const QString& PdfFileName);
void UstawHasloWlascicielaPdf(const QString& Password);
