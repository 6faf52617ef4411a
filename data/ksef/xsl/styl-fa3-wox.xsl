<?xml version="1.0" encoding="UTF-8"?>
<!-- woxvelto's default page of an FA(3) e-invoice. The program fills the marked places:
     the comment woxInfo and the empty spans woxNumerKSEF, woxInfo and woxQR. Values are
     written as text only (never with output escaping turned off). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:f="http://crd.gov.pl/wzor/2025/06/25/13775/" exclude-result-prefixes="f">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>Faktura <xsl:value-of select="f:Faktura/f:Fa/f:P_2"/></title>
        <style type="text/css">
          body { font-size: 10pt; color: #222; margin: 1em 2em; }
          h1 { font-size: 15pt; margin: 0 0 .2em 0; }
          h2 { font-size: 11pt; margin: 1em 0 .3em 0; border-bottom: 1px solid #9aa; }
          table.dane { border-collapse: collapse; width: 100%; }
          table.dane td, table.dane th { border: 1px solid #bbb; padding: 2px 4px; vertical-align: top; }
          table.dane th { background: #eef2f4; font-weight: normal; }
          .kw { text-align: right; white-space: nowrap; }
          .strony { width: 100%; }
          .strony td { width: 50%; vertical-align: top; padding-right: 1em; }
          .etykieta { color: #667; }
          .woxLabelSpan { display: block; margin: .2em 0; }
          #woxInfo { color: #888; font-size: 8pt; margin-top: 1em; }
          .razem { font-size: 12pt; font-weight: bold; }
        </style>
      </head>
      <body>
        <xsl:apply-templates select="f:Faktura"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="f:Faktura">
    <!-- the page's stamp heads it; the KSeF stamp closes it under the verification link -->
    <xsl:comment>woxInfo</xsl:comment>
    <h1>Faktura <xsl:value-of select="f:Fa/f:RodzajFaktury"/> nr <xsl:value-of select="f:Fa/f:P_2"/></h1>
    <span id="woxNumerKSEF"></span>
    <div>
      <span class="etykieta">Data wystawienia: </span><xsl:value-of select="f:Fa/f:P_1"/>
      <xsl:if test="f:Fa/f:P_1M"><span class="etykieta">, miejsce: </span><xsl:value-of select="f:Fa/f:P_1M"/></xsl:if>
      <xsl:if test="f:Fa/f:P_6"><span class="etykieta">; data sprzedaży: </span><xsl:value-of select="f:Fa/f:P_6"/></xsl:if>
      <xsl:if test="f:Fa/f:OkresFa"><span class="etykieta">; okres: </span><xsl:value-of select="f:Fa/f:OkresFa/f:P_6_Od"/> – <xsl:value-of select="f:Fa/f:OkresFa/f:P_6_Do"/></xsl:if>
    </div>
    <xsl:if test="f:Fa/f:DaneFaKorygowanej">
      <div>
        <span class="etykieta">Korygowana faktura: </span>
        <xsl:for-each select="f:Fa/f:DaneFaKorygowanej">
          <xsl:value-of select="f:NrFaKorygowanej"/> z <xsl:value-of select="f:DataWystFaKorygowanej"/>
          <xsl:if test="f:NrKSeFFaKorygowanej"> (KSeF <xsl:value-of select="f:NrKSeFFaKorygowanej"/>)</xsl:if>
          <xsl:if test="position() != last()">; </xsl:if>
        </xsl:for-each>
        <xsl:if test="f:Fa/f:PrzyczynaKorekty"><br/><span class="etykieta">Przyczyna: </span><xsl:value-of select="f:Fa/f:PrzyczynaKorekty"/></xsl:if>
      </div>
    </xsl:if>

    <table class="strony">
      <tr>
        <td><h2>Sprzedawca</h2><xsl:apply-templates select="f:Podmiot1"/></td>
        <td><h2>Nabywca</h2><xsl:apply-templates select="f:Podmiot2"/></td>
      </tr>
    </table>
    <xsl:if test="f:Podmiot3">
      <h2>Inne podmioty</h2>
      <xsl:for-each select="f:Podmiot3">
        <div><xsl:apply-templates select="."/></div>
      </xsl:for-each>
    </xsl:if>

    <xsl:if test="f:Fa/f:FaWiersz">
      <h2>Pozycje</h2>
      <table class="dane">
        <tr><th>Lp.</th><th>Nazwa</th><th>J.m.</th><th>Ilość</th><th>Cena netto</th><th>Cena brutto</th>
            <th>Wartość netto</th><th>Wartość brutto</th><th>Stawka</th></tr>
        <xsl:for-each select="f:Fa/f:FaWiersz">
          <tr>
            <td class="kw"><xsl:value-of select="f:NrWierszaFa"/></td>
            <td><xsl:value-of select="f:P_7"/><xsl:if test="f:Indeks"> <span class="etykieta"> [<xsl:value-of select="f:Indeks"/>]</span></xsl:if></td>
            <td><xsl:value-of select="f:P_8A"/></td>
            <td class="kw"><xsl:value-of select="f:P_8B"/></td>
            <td class="kw"><xsl:value-of select="f:P_9A"/></td>
            <td class="kw"><xsl:value-of select="f:P_9B"/></td>
            <td class="kw"><xsl:value-of select="f:P_11"/></td>
            <td class="kw"><xsl:value-of select="f:P_11A"/></td>
            <td class="kw"><xsl:value-of select="f:P_12"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>

    <h2>Podsumowanie stawek</h2>
    <table class="dane">
      <tr><th>Stawka</th><th>Netto</th><th>VAT</th><th>VAT w PLN</th></tr>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'23% lub 22%'"/><xsl:with-param name="n" select="f:Fa/f:P_13_1"/><xsl:with-param name="v" select="f:Fa/f:P_14_1"/><xsl:with-param name="w" select="f:Fa/f:P_14_1W"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'8% lub 7%'"/><xsl:with-param name="n" select="f:Fa/f:P_13_2"/><xsl:with-param name="v" select="f:Fa/f:P_14_2"/><xsl:with-param name="w" select="f:Fa/f:P_14_2W"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'5%'"/><xsl:with-param name="n" select="f:Fa/f:P_13_3"/><xsl:with-param name="v" select="f:Fa/f:P_14_3"/><xsl:with-param name="w" select="f:Fa/f:P_14_3W"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'ryczałt taxi'"/><xsl:with-param name="n" select="f:Fa/f:P_13_4"/><xsl:with-param name="v" select="f:Fa/f:P_14_4"/><xsl:with-param name="w" select="f:Fa/f:P_14_4W"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'procedura szczególna'"/><xsl:with-param name="n" select="f:Fa/f:P_13_5"/><xsl:with-param name="v" select="f:Fa/f:P_14_5"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'0% (kraj)'"/><xsl:with-param name="n" select="f:Fa/f:P_13_6_1"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'0% WDT'"/><xsl:with-param name="n" select="f:Fa/f:P_13_6_2"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'0% eksport'"/><xsl:with-param name="n" select="f:Fa/f:P_13_6_3"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'zwolnione'"/><xsl:with-param name="n" select="f:Fa/f:P_13_7"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'poza krajem'"/><xsl:with-param name="n" select="f:Fa/f:P_13_8"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'art. 100 ust. 1 pkt 4'"/><xsl:with-param name="n" select="f:Fa/f:P_13_9"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'odwrotne obciążenie'"/><xsl:with-param name="n" select="f:Fa/f:P_13_10"/></xsl:call-template>
      <xsl:call-template name="stawka"><xsl:with-param name="opis" select="'marża'"/><xsl:with-param name="n" select="f:Fa/f:P_13_11"/></xsl:call-template>
    </table>
    <p class="razem">Należność ogółem: <xsl:value-of select="f:Fa/f:P_15"/><xsl:text> </xsl:text><xsl:value-of select="f:Fa/f:KodWaluty"/></p>
    <!-- the words the law asks of an invoice marked for split payment -->
    <xsl:if test="f:Fa/f:Adnotacje/f:P_18A = '1'"><p class="razem">mechanizm podzielonej płatności</p></xsl:if>

    <xsl:apply-templates select="f:Fa/f:Platnosc"/>

    <xsl:if test="f:Fa/f:DodatkowyOpis">
      <h2>Dodatkowe informacje</h2>
      <table class="dane">
        <xsl:for-each select="f:Fa/f:DodatkowyOpis">
          <tr><td><xsl:value-of select="f:Klucz"/></td><td><xsl:value-of select="f:Wartosc"/></td></tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:if test="f:Stopka">
      <h2>Stopka</h2>
      <xsl:for-each select="f:Stopka/f:Informacje"><div><xsl:value-of select="f:StopkaFaktury"/></div></xsl:for-each>
      <xsl:for-each select="f:Stopka/f:Rejestry">
        <div>
          <xsl:value-of select="f:PelnaNazwa"/>
          <xsl:if test="f:KRS"> KRS: <xsl:value-of select="f:KRS"/></xsl:if>
          <xsl:if test="f:REGON"> REGON: <xsl:value-of select="f:REGON"/></xsl:if>
          <xsl:if test="f:BDO"> BDO: <xsl:value-of select="f:BDO"/></xsl:if>
        </div>
      </xsl:for-each>
    </xsl:if>
    <span id="woxQR"></span>
    <span id="woxInfo"></span>
  </xsl:template>

  <xsl:template name="stawka">
    <xsl:param name="opis"/>
    <xsl:param name="n"/>
    <xsl:param name="v"/>
    <xsl:param name="w"/>
    <xsl:if test="$n">
      <tr><td><xsl:value-of select="$opis"/></td><td class="kw"><xsl:value-of select="$n"/></td>
          <td class="kw"><xsl:value-of select="$v"/></td><td class="kw"><xsl:value-of select="$w"/></td></tr>
    </xsl:if>
  </xsl:template>

  <xsl:template match="f:Podmiot1 | f:Podmiot2 | f:Podmiot3">
    <div><b><xsl:value-of select="f:DaneIdentyfikacyjne/f:Nazwa"/></b></div>
    <xsl:if test="f:DaneIdentyfikacyjne/f:NIP"><div><span class="etykieta">NIP: </span><xsl:value-of select="f:DaneIdentyfikacyjne/f:NIP"/></div></xsl:if>
    <xsl:if test="f:DaneIdentyfikacyjne/f:NrVatUE"><div><span class="etykieta">VAT UE: </span><xsl:value-of select="f:DaneIdentyfikacyjne/f:KodUE"/><xsl:value-of select="f:DaneIdentyfikacyjne/f:NrVatUE"/></div></xsl:if>
    <xsl:if test="f:DaneIdentyfikacyjne/f:NrID"><div><span class="etykieta">Identyfikator: </span><xsl:value-of select="f:DaneIdentyfikacyjne/f:KodKraju"/><xsl:text> </xsl:text><xsl:value-of select="f:DaneIdentyfikacyjne/f:NrID"/></div></xsl:if>
    <xsl:if test="f:Rola"><div><span class="etykieta">Rola: </span><xsl:value-of select="f:Rola"/><xsl:value-of select="f:OpisRoli"/></div></xsl:if>
    <xsl:for-each select="f:Adres">
      <div><xsl:value-of select="f:AdresL1"/></div>
      <xsl:if test="f:AdresL2"><div><xsl:value-of select="f:AdresL2"/></div></xsl:if>
      <div class="etykieta"><xsl:value-of select="f:KodKraju"/></div>
    </xsl:for-each>
    <xsl:for-each select="f:DaneKontaktowe">
      <div>
        <xsl:if test="f:Email"><span class="etykieta">e-mail: </span><xsl:value-of select="f:Email"/><xsl:text> </xsl:text></xsl:if>
        <xsl:if test="f:Telefon"><span class="etykieta">tel.: </span><xsl:value-of select="f:Telefon"/></xsl:if>
      </div>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="f:Platnosc">
    <h2>Płatność</h2>
    <xsl:if test="f:Zaplacono = '1'"><div>Zapłacono <xsl:value-of select="f:DataZaplaty"/></div></xsl:if>
    <xsl:for-each select="f:TerminPlatnosci"><div><span class="etykieta">Termin płatności: </span><xsl:value-of select="f:Termin"/></div></xsl:for-each>
    <xsl:if test="f:FormaPlatnosci"><div><span class="etykieta">Forma płatności: </span>
      <xsl:choose>
        <xsl:when test="f:FormaPlatnosci = '1'">gotówka</xsl:when>
        <xsl:when test="f:FormaPlatnosci = '2'">karta</xsl:when>
        <xsl:when test="f:FormaPlatnosci = '3'">bon</xsl:when>
        <xsl:when test="f:FormaPlatnosci = '4'">czek</xsl:when>
        <xsl:when test="f:FormaPlatnosci = '5'">kredyt</xsl:when>
        <xsl:when test="f:FormaPlatnosci = '6'">przelew</xsl:when>
        <xsl:when test="f:FormaPlatnosci = '7'">mobilna</xsl:when>
        <xsl:otherwise><xsl:value-of select="f:FormaPlatnosci"/></xsl:otherwise>
      </xsl:choose></div></xsl:if>
    <xsl:if test="f:OpisPlatnosci"><div><xsl:value-of select="f:OpisPlatnosci"/></div></xsl:if>
    <xsl:for-each select="f:RachunekBankowy">
      <div><span class="etykieta">Rachunek: </span><xsl:value-of select="f:NrRB"/><xsl:if test="f:NazwaBanku"> (<xsl:value-of select="f:NazwaBanku"/>)</xsl:if></div>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
