#include "national/invio_inps.h"
#include "national/risposta_inps.h"
#include "text/documento_soap.h"

#include "doppi/doppi.h"

#include <gtest/gtest.h>

namespace meravo {
namespace {

const std::string traccia = "*   Trying 127.0.0.1:8443...\r\n> POST /x HTTP/1.1\r\n"
                            "> Authorization: Basic bWVkaWNvOnNlZ3JldGE=\r\n< HTTP/1.1 200 OK\r\n";

struct Esito {
    bool riuscito;
    std::string protocollo;
    std::vector<prova::MessaggiRegistrati::Voce> messaggi;
};

Esito interpreta(const std::string& risposta) {
    prova::MessaggiRegistrati m;
    std::string protocollo = "vecchio";
    const bool ok = interpreta_risposta_invio(risposta, m, protocollo);
    return {ok, protocollo, m.mostrati};
}

TEST(RispostaInvio, RicevutaInQualsiasiMaiuscolo) {
    const auto e = interpreta(
        traccia + "<soapenv:Envelope xmlns:soapenv='http://schemas.xmlsoap.org/soap/envelope/'>"
                  "<soapenv:Body><esito>RicevutaOk</esito><idCertificato> 2024A123 "
                  "</idCertificato></soapenv:Body></soapenv:Envelope>\r\n");
    EXPECT_TRUE(e.riuscito);
    EXPECT_EQ(e.protocollo, "2024A123");
    EXPECT_TRUE(e.messaggi.empty());
}

TEST(RispostaInvio, RegoleDiErroreGuastoEMessaggi) {
    const std::string busta = "<soapenv:Envelope xmlns:soapenv='s'><soapenv:Body>";
    const std::string fine = "</soapenv:Body></soapenv:Envelope>";
    const struct {
        std::string risposta;
        std::string messaggio;
        Icona icona;
        std::string protocollo;
    } casi[] = {
        {busta +
             "<errore><tipoErrore>1</tipoErrore><descrizione>a</descrizione></errore>"
             "<x><errore><descrizione>b</descrizione></errore></x><errore/>" +
             fine,
         "Impossibile stampare il certificato per i seguenti motivi:\r\na\r\nb", Icona::nessuna,
         "\r\na\r\nb"},
        {busta + "<errore><descrizione>perch\xC3\xA8</descrizione></errore>" + fine,
         "Impossibile stampare il certificato per i seguenti motivi:\r\nperch\xE8", Icona::nessuna,
         "\r\nperch\xE8"},
        {busta + "<non chiuso>" + fine, "Impossibile interpretare il messaggio di risposta!",
         Icona::esclamazione, "vecchio"},
        {busta + "<ricevutaOK/>", "Impossibile interpretare il messaggio di risposta!",
         Icona::esclamazione, "vecchio"},
        {"curl: (7) Failed to connect", "Impossibile stabilire una connessione!",
         Icona::esclamazione, "vecchio"},
        {"", "Impossibile stabilire una connessione!", Icona::esclamazione, "vecchio"},
        {"<env:Envelope xmlns:env='e'><env:Body><env:Fault><faultcode>x</faultcode>"
         "<faultstring>Accesso negato</faultstring></env:Fault></env:Body></env:Envelope>",
         "Impossibile stabilire una connessione: Accesso negato", Icona::esclamazione, "vecchio"},
        {"<env:Envelope xmlns:env='e'><env:Body/></env:Envelope>",
         "Impossibile interpretare il messaggio di risposta!", Icona::esclamazione, "vecchio"},
        {"<env:Envelope xmlns:env='e'><env:Body>", "Impossibile stabilire una connessione!",
         Icona::esclamazione, "vecchio"},
    };
    for (const auto& c : casi) {
        const auto e = interpreta(traccia + c.risposta);
        EXPECT_FALSE(e.riuscito) << c.risposta;
        ASSERT_EQ(e.messaggi.size(), 1U) << c.risposta;
        EXPECT_EQ(e.messaggi[0].testo, c.messaggio);
        EXPECT_EQ(e.messaggi[0].icona, c.icona);
        EXPECT_EQ(e.messaggi[0].titolo, "Meravo");
        EXPECT_EQ(e.protocollo, c.protocollo);
    }
}

TEST(RispostaInvio, LoStatoHttpEQuelloDellUltimaRispostaDellaTraccia) {
    const struct {
        std::string uscite;
        std::optional<int> stato;
    } casi[] = {
        {traccia, 200},
        {"> Expect: 100-continue\r\n< HTTP/1.1 100 Continue\r\n< HTTP/1.1 401 Unauthorized\n", 401},
        {"< HTTP/2 503 \r\n<html>HTTP/1.1 200</html>", 503},
        // Through a proxy: its own answer to the tunnel first, then the service's.
        {"< HTTP/1.1 200 Connection established\r\n< HTTP/1.1 403 Forbidden\r\n", 403},
        {"curl: (7) Failed to connect\r\n< HTTP/1.1 abc\r\n< HTTP/1.1 20", std::nullopt},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(stato_http(c.uscite), c.stato) << c.uscite;
    }
}

TEST(DocumentoSoap, ElementiInOrdineDiDocumentoAQualsiasiProfondita) {
    const auto d = DocumentoSoap::carica(
        "<r><x><id>1<b>a</b></id></x><id>2</id><e><d>p</d><e><d>q</d></e></e><e/></r>");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->testo_primo("id"), "1a"); // the first in the text, not the shallowest
    EXPECT_EQ(d->testi_figli("e", "d"), (std::vector<std::string>{"p", "q"}));

    // Nested far deeper than any stack could follow: read, not a crash.
    constexpr int livelli = 1000000;
    std::string profondo = "<r>";
    for (int i = 0; i < livelli; ++i) {
        profondo += "<a>";
    }
    profondo += "<id>3</id>";
    for (int i = 0; i < livelli; ++i) {
        profondo += "</a>";
    }
    const auto p = DocumentoSoap::carica(profondo + "<id>4</id></r>");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->testo_primo("id"), "3");
    EXPECT_EQ(p->testo_primo("r"), "34");
}

TEST(RispostaInvio, LaCopiaSuDiscoNonPortaLeCredenziali) {
    const auto copia = senza_credenziali(traccia + "<soapenv/>");
    EXPECT_EQ(copia.find("bWVkaWNv"), std::string::npos);
    EXPECT_NE(copia.find("> Authorization: ***\r\n< HTTP/1.1 200 OK\r\n<soapenv/>"),
              std::string::npos);
    EXPECT_EQ(senza_credenziali("a\nb"), "a\nb");
}

} // namespace
} // namespace meravo
