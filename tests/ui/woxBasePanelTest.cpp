// A party panel edits a copy of an object's party and hands it back only on a change.
#include "core/woxBaseObject.h"
#include "core/woxDane.h"
#include "ui/woxBasePanel.h"

#include <gtest/gtest.h>

TEST(BaseDanePanel, AttachingShowsThePartyWithoutMarkingAndEditsGoBack)
{
    ZarejestrujKlaseDane();
    TWoxBaseObject document;
    auto* party = dynamic_cast<TDane*>(document.GetOdbiorca());
    ASSERT_NE(party, nullptr);
    document.Lock();
    party->SetFirma(QStringLiteral("Stara Firma"));

    TWoxBaseDanePanel panel;
    QList<QObject*> senders;
    panel.OnChange = [&](QObject* sender) { senders << sender; };
    const bool modifiedBefore = document.IsModified();
    document.AttachOdbiorcaPanel(&panel);
    EXPECT_EQ(panel.Dane()->Firma(), QStringLiteral("Stara Firma"));
    EXPECT_NE(panel.Dane(), party) << "the panel keeps its own copy";
    EXPECT_FALSE(panel.Modified());
    EXPECT_TRUE(senders.isEmpty());
    EXPECT_EQ(document.IsModified(), modifiedBefore);

    panel.Dane()->SetFirma(QStringLiteral("Nowa Firma"));
    EXPECT_EQ(dynamic_cast<TDane*>(document.GetOdbiorca())->Firma(), QStringLiteral("Stara Firma"));
    panel.DaneChanged();
    EXPECT_TRUE(panel.Modified());
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(dynamic_cast<TDane*>(document.GetOdbiorca())->Firma(), QStringLiteral("Nowa Firma"));
    ASSERT_EQ(senders.size(), 1);
    EXPECT_EQ(senders.first(), &panel);

    TDane other(2, nullptr);
    other.SetFirma(QStringLiteral("Inna"));
    panel.SetDane(&other);
    EXPECT_EQ(panel.Dane()->Firma(), QStringLiteral("Inna"));
    ASSERT_EQ(senders.size(), 2);
    EXPECT_EQ(senders.last(), nullptr);
    document.AttachOdbiorcaPanel(nullptr);
}

TEST(BaseDanePanel, EmptyRecordAndSummary)
{
    TWoxBaseDanePanel panel;
    EXPECT_TRUE(panel.IsEmpty());
    EXPECT_TRUE(panel.Bordered());
    panel.Dane()->SetFirma(QStringLiteral("ACME"));
    EXPECT_FALSE(panel.IsEmpty());
    EXPECT_EQ(panel.GetSummary(), panel.Dane()->OpisKrotki());
}
