#include "national/invio_inps.h"
#include "national/risposta_inps.h"
#include "text/documento_soap.h"

#include "doppi/doppi.h"

#include <gtest/gtest.h>

namespace meravo {
namespace {

const std::string traccia = "*   Trying 127.0.0.1:8443...\r\n> POST /x HTTP/1.1\r\n"
                            "> Authorization: Basic bWVkaWNvOnNlZ3JldGE=\r\n< HTTP/1.1 200 OK\r\n";

TEST(RispostaInvio, RicevutaErroriGuastiERisposteIlleggibili) {
    const std::string busta = "<soapenv:Envelope xmlns:soapenv='s'><soapenv:Body>";
    const std::string fine = "</soapenv:Body></soapenv:Envelope>";
    const std::string motivi = "Impossibile stampare il certificato per i seguenti motivi:";
    const std::string interpretare = "Impossibile interpretare il messaggio di risposta!";
    const std::string connessione = "Impossibile stabilire una connessione!";
    const struct {
        std::string risposta, messaggio, protocollo; // no message: a receipt
    } casi[] = {
        {busta + "<esito>RicevutaOk</esito><idCertificato> 2024A123 </idCertificato>" + fine +
             "\r\n",
         "", "2024A123"},
        {busta +
             "<errore><tipoErrore>1</tipoErrore><descrizione>a</descrizione></errore>"
             "<x><errore><descrizione>b</descrizione></errore></x><errore/>" +
             fine,
         motivi + "\r\na\r\nb", "\r\na\r\nb"},
        {busta + "<errore><descrizione>perch\xC3\xA8</descrizione></errore>" + fine,
         motivi + "\r\nperch\xE8", "\r\nperch\xE8"},
        {busta + "<non chiuso>" + fine, interpretare, "vecchio"},
        {busta + "<ricevutaOK/>", interpretare, "vecchio"},
        {"curl: (7) Failed to connect", connessione, "vecchio"},
        {"", connessione, "vecchio"},
        {"<env:Envelope xmlns:env='e'><env:Body><env:Fault><faultcode>x</faultcode>"
         "<faultstring>Accesso negato</faultstring></env:Fault></env:Body></env:Envelope>",
         "Impossibile stabilire una connessione: Accesso negato", "vecchio"},
        {"<env:Envelope xmlns:env='e'><env:Body/></env:Envelope>", interpretare, "vecchio"},
        {"<env:Envelope xmlns:env='e'><env:Body>", connessione, "vecchio"},
    };
    for (const auto& c : casi) {
        prova::MessaggiRegistrati m;
        std::string protocollo = "vecchio";
        EXPECT_EQ(interpreta_risposta_invio(traccia + c.risposta, m, protocollo),
                  c.messaggio.empty())
            << c.risposta;
        EXPECT_EQ(protocollo, c.protocollo);
        ASSERT_EQ(m.mostrati.size(), c.messaggio.empty() ? 0U : 1U) << c.risposta;
        if (!c.messaggio.empty()) {
            EXPECT_EQ(m.mostrati[0].testo, c.messaggio);
            // The service's own reasons are plain text; what the module could not read warns.
            EXPECT_EQ(m.mostrati[0].icona,
                      c.messaggio.starts_with(motivi) ? Icona::nessuna : Icona::esclamazione);
            EXPECT_EQ(m.mostrati[0].titolo, "Meravo");
        }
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
    constexpr std::size_t livelli = 1000000;
    std::string profondo = "<r>";
    for (std::size_t i = 0; i < livelli; ++i) {
        profondo += "<a>";
    }
    profondo += "<id>3</id>";
    for (std::size_t i = 0; i < livelli; ++i) {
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
