/*
 * Streams one XML entry of a zip archive through expat and passes its elements and text to a
 * handler. The constructor opens the entry and creates the parser, and Parse then feeds it blocks
 * until the handler pauses, the entry ends or something fails. Handler, archive and parser stand
 * together in Part, whose address expat gets as user data, so that its callbacks find the handler
 * again. The flags in Part carry the state from one Parse call to the next.
 */
#include "platform/sheet/XlsxPartParser.h"

#include <QFile>

#include <expat.h>
#include <unzip.h>

namespace {

// What minizip unpacks and expat parses at a time.
constexpr int BlockSize = 64 * 1024;

std::string_view localName(std::string_view name) {
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

} // namespace

struct XlsxPartParser::Part {
    explicit Part(Handler& partHandler)
        : handler(partHandler) {}
    // Runs however far the constructor or Parse came, so each handle is released only if it was
    // obtained; the entry is closed before the archive that holds it.
    ~Part() {
        if (current)
            unzCloseCurrentFile(zip);
        if (zip)
            unzClose(zip);
        if (parser)
            XML_ParserFree(parser);
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    static void XMLCALL start(void* data, const XML_Char* name, const XML_Char** attributes) {
        static_cast<Part*>(data)->handler.StartElement(localName(name), attributes);
    }
    static void XMLCALL end(void* data, const XML_Char* name) {
        static_cast<Part*>(data)->handler.EndElement(localName(name));
    }
    static void XMLCALL text(void* data, const XML_Char* characters, int length) {
        static_cast<Part*>(data)->handler.Text(std::string_view(characters, size_t(length)));
    }
    static void XMLCALL doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<Part*>(data)->fail();
    }

    // XML_FALSE stops expat for good, with no way to resume. The flag is kept as well, since Parse
    // tests it beside expat's status.
    void fail() {
        failed = true;
        XML_StopParser(parser, XML_FALSE);
    }

    // The part read to its end: minizip checks its checksum when it is closed.
    bool closeWhole() {
        // Cleared first, so that the destructor does not close the entry a second time.
        current = false;
        return unzCloseCurrentFile(zip) == UNZ_OK;
    }

    Handler& handler;
    unzFile zip = nullptr;
    XML_Parser parser = nullptr;
    bool current = false; // the part is open inside the archive
    bool failed = false;
    bool suspended = false;
    bool lastFed = false; // the part's end was handed to expat
    bool done = false;
};

XlsxPartParser::XlsxPartParser(const QString& archive, const QString& part, Handler& handler)
    : m_part(std::make_unique<Part>(handler)) {
    Part& p = *m_part;
    p.zip = unzOpen64(QFile::encodeName(archive).constData());
    // Part names of the format do not depend on case.
    p.current = p.zip && unzLocateFile(p.zip, part.toUtf8().constData(), 2) == UNZ_OK &&
                unzOpenCurrentFile(p.zip) == UNZ_OK;
    if (!p.current)
        return;
    p.parser = XML_ParserCreate(nullptr);
    if (!p.parser) {
        p.failed = true;
        return;
    }
    XML_SetUserData(p.parser, &p);
    XML_SetElementHandler(p.parser, &Part::start, &Part::end);
    XML_SetCharacterDataHandler(p.parser, &Part::text);
    XML_SetStartDoctypeDeclHandler(p.parser, &Part::doctype);
}

XlsxPartParser::~XlsxPartParser() = default;

bool XlsxPartParser::IsOpen() const {
    return m_part->parser != nullptr;
}

bool XlsxPartParser::Failed() const {
    return !IsOpen() || m_part->failed;
}

bool XlsxPartParser::Parse() {
    Part& p = *m_part;
    if (!IsOpen() || p.failed || p.done)
        return false;
    XML_Status status = XML_STATUS_OK;
    // A suspended expat takes no new data: the rest of the last block must be parsed by resuming
    // before another buffer is asked for.
    if (p.suspended) {
        p.suspended = false;
        status = XML_ResumeParser(p.parser);
    }
    for (;;) {
        if (status == XML_STATUS_SUSPENDED) {
            p.suspended = true;
            return true;
        }
        if (status == XML_STATUS_ERROR || p.failed) {
            p.failed = true;
            return false;
        }
        if (p.lastFed) {
            p.done = true;
            return false;
        }
        void* buffer = XML_GetBuffer(p.parser, BlockSize);
        const int read = buffer ? unzReadCurrentFile(p.zip, buffer, BlockSize) : -1;
        if (read < 0 || (read == 0 && !p.closeWhole())) {
            p.failed = true;
            return false;
        }
        // Zero bytes read mean the end of the entry; expat then gets an empty final block, on
        // which it reports a document cut short.
        p.lastFed = read == 0;
        status = XML_ParseBuffer(p.parser, read, p.lastFed);
    }
}

void XlsxPartParser::Pause() {
    XML_StopParser(m_part->parser, XML_TRUE);
}

void XlsxPartParser::Fail() {
    m_part->fail();
}

// With prefixed set, r:id matches id because the local name has 2 characters and the full one 4; a
// plain id does not. The view points into expat's list, so it must be copied to outlast the
// handler call.
std::string_view XlsxPartParser::Attribute(const char** attributes, std::string_view name, bool prefixed) {
    for (; attributes && *attributes; attributes += 2) {
        const std::string_view full(attributes[0]);
        const std::string_view local = localName(full);
        if (local == name && (!prefixed || local.size() < full.size()))
            return attributes[1];
    }
    return {};
}
