#include "national/invio_inps.h"
#include "national/risposta_annullamento.h"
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
    const std::string credenziali =
        "Il servizio INPS ha rifiutato il nome utente o la password (errore HTTP ";
    const std::string verifica = "): verificare le credenziali INPS del medico e riprovare.";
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
        // The service's own status, when it gave one, says what to do next.
        {"< HTTP/1.1 401 Unauthorized\r\n", credenziali + "401" + verifica, "vecchio"},
        {"< HTTP/1.1 403 Forbidden\r\n<html>", credenziali + "403" + verifica, "vecchio"},
        {"< HTTP/2 503 \r\n",
         "Il servizio INPS non \xE8 disponibile in questo momento (errore HTTP 503): riprovare "
         "pi\xF9 tardi.",
         "vecchio"},
        {"< HTTP/1.1 404 Not Found\r\n",
         "Il servizio INPS ha dato una risposta inattesa (errore HTTP 404).", "vecchio"},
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

TEST(RispostaAnnullamento, OgniRegolaConLeSueDomandeEMessaggi) {
    const std::string busta = "<?xml version='1.0'?><soapenv:Envelope xmlns:soapenv='s'><soapenv:"
                              "Body><ns2:AnnullamentoCertificatoResponse xmlns:ns2='r'>";
    const std::string fine =
        "</ns2:AnnullamentoCertificatoResponse></soapenv:Body></soapenv:Envelope>";
    const auto ko = [&](std::initializer_list<std::pair<std::string, std::string>> errori) {
        std::string testo = busta + "<ns2:ricevutaAnnullamentoKO>";
        for (const auto& [tipo, descrizione] : errori) {
            testo += "<ns2:errore><ns2:tipoErrore>" + tipo + "</ns2:tipoErrore><ns2:descrizione>" +
                     descrizione + "</ns2:descrizione></ns2:errore>";
        }
        return testo + "</ns2:ricevutaAnnullamentoKO>" + fine;
    };
    const std::string non_trovato =
        "Certificato non trovato su server centrale. Eliminarlo in locale?";
    const std::string gia_annullato =
        "Certificato gi\xE0 annullato su server centrale. Eliminarlo in locale?";
    const std::string motivi = "Impossibile eliminare il certificato per i seguenti motivi:";
    const std::string interpretare = "Impossibile interpretare il messaggio di risposta!";
    const std::string connessione = "Impossibile stabilire una connessione!";
    const std::string fault = "<env:Envelope xmlns:env='s'><env:Body><env:Fault><faultcode>"
                              "env:Server</faultcode><faultstring>Archivio non scrivibile"
                              "</faultstring></env:Fault></env:Body></env:Envelope>";
    const std::string ricevuta = "HTTP/1.1 200 OK\r\n\r\n" + busta +
                                 "<ns2:ricevutaAnnullamentoOK><ns2:idAnnullamento> A-7 "
                                 "</ns2:idAnnullamento></ns2:ricevutaAnnullamentoOK>" +
                                 fine;
    // An error without a description, one without a type, an accent in UTF-8.
    const std::string misti =
        busta +
        "<ns2:ricevutaAnnullamentoKO><ns2:errore><ns2:tipoErrore>101</ns2:tipoErrore>"
        "<ns2:descrizione>PIN errato</ns2:descrizione></ns2:errore><ns2:errore>"
        "<ns2:tipoErrore>104</ns2:tipoErrore></ns2:errore><ns2:errore><ns2:descrizione>"
        "perch\xC3\xA8</ns2:descrizione></ns2:errore></ns2:ricevutaAnnullamentoKO>" +
        fine;
    const struct {
        std::string risposta;
        std::optional<Risposta> domanda; // the doctor's answer, when a question is expected
        bool atteso;
        std::string messaggio; // empty: none shown
        std::string protocollo;
    } casi[] = {
        {ricevuta, {}, true, "", "A-7"},
        {busta + "<RicevutaOK/>" + fine, {}, true, "", ""},
        {ko({{"102", "Non trovato"}}), Risposta::si, true, non_trovato, "\r\nNon trovato"},
        {ko({{"102", "Non trovato"}}), Risposta::no, false, non_trovato, "\r\nNon trovato"},
        // With several errors the last one that asks decides the question.
        {ko({{"105", "a"}, {"400", "b"}}), Risposta::si, true, non_trovato, "\r\na\r\nb"},
        {ko({{"400", "a"}, {"105", "b"}}), Risposta::no, false, gia_annullato, "\r\na\r\nb"},
        {ko({{"105", "a"}, {"101", "PIN"}}), Risposta::si, true, gia_annullato, "\r\na\r\nPIN"},
        {misti,
         {},
         false,
         motivi + "\r\nPIN errato\r\n\r\nperch\xE8",
         "\r\nPIN errato\r\n\r\nperch\xE8"},
        {ko({}), {}, false, motivi, ""},
        {busta + "<aperto>" + fine, {}, false, interpretare, ""},
        {busta + "<ns2:ricevutaAnnullamentoOK/>", {}, false, interpretare, ""}, // never closed
        {fault, {}, false, "Impossibile stabilire una connessione: Archivio non scrivibile", ""},
        {"<env:Envelope xmlns:env='s'><env:Body/></env:Envelope>", {}, false, interpretare, ""},
        {"<env:Envelope><a></env:Envelope>", {}, false, connessione, ""},
        {"curl: (7) Failed to connect to 127.0.0.1", {}, false, connessione, ""},
    };
    for (const auto& c : casi) {
        prova::MessaggiRegistrati messaggi;
        if (c.domanda) {
            messaggi.risposte = {*c.domanda};
        }
        std::string protocollo = "vecchio";
        EXPECT_EQ(interpreta_risposta_annullamento(c.risposta, messaggi, protocollo), c.atteso)
            << c.risposta;
        EXPECT_EQ(protocollo, c.protocollo) << c.risposta;
        ASSERT_EQ(messaggi.mostrati.size(), c.messaggio.empty() ? 0U : 1U) << c.risposta;
        if (!c.messaggio.empty()) {
            const auto& m = messaggi.mostrati[0];
            // Service errors are plain text; what the module could not read is a warning.
            const bool avviso =
                c.messaggio.starts_with("Impossibile stabilire") || c.messaggio == interpretare;
            EXPECT_EQ(m.testo, c.messaggio);
            EXPECT_EQ(m.icona, avviso ? Icona::esclamazione : Icona::nessuna) << c.risposta;
            EXPECT_EQ(m.pulsanti, c.domanda ? Pulsanti::si_no : Pulsanti::ok) << c.risposta;
            EXPECT_EQ(m.titolo, titolo_predefinito);
        }
    }
}

} // namespace
} // namespace meravo
