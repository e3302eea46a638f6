#pragma once

#include <QString>
#include <memory>
#include <string_view>

// One XML part of a .xlsx archive, parsed by expat as minizip unpacks it, a block at a time,
// so that no part is ever held whole. The handler is told of every element by its name without
// a namespace prefix, with its attributes, and of the character data between them (entities and
// character references resolved, in UTF-8, perhaps in several pieces).
//
// A part is damaged when the archive cannot be read, when it is no well-formed XML, when it
// ends before its root element does, or when it declares a document type: no part of a
// workbook does, and refusing one leaves no entity to expand.
//
//   RowsHandler rows;                       // an XlsxPartParser::Handler
//   XlsxPartParser part(file, "xl/worksheets/sheet1.xml", rows);
//   while (part.Parse())                    // returns each time the handler calls Pause()
//       ... take the row the handler holds ...
//   if (part.Failed()) ... damaged ...
class XlsxPartParser {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        // attributes: expat's list of name, value, name, value, ..., ended by a null; names
        // keep their prefix (Attribute finds one by its name without it).
        virtual void StartElement(std::string_view name, const char** attributes) = 0;
        virtual void EndElement(std::string_view name) = 0;
        virtual void Text(std::string_view text) = 0;
    };

    // The part, by its name inside the archive (letter case aside); IsOpen() is false when the
    // archive cannot be opened or holds no such part.
    XlsxPartParser(const QString& archive, const QString& part, Handler& handler);
    ~XlsxPartParser();
    XlsxPartParser(const XlsxPartParser&) = delete;
    XlsxPartParser& operator=(const XlsxPartParser&) = delete;

    bool IsOpen() const;
    bool Failed() const;

    // Parses on until the handler pauses the parse (true) or the part ends or turns out
    // damaged (false).
    bool Parse();
    // From inside the handler: Parse returns once the current element event is handled.
    void Pause();
    // From inside the handler: the part is damaged; parsing ends.
    void Fail();

    // The value of the attribute whose name without prefix is localName; prefixed says it must
    // carry a prefix (as the relationship id "r:id" does). Empty when there is none.
    static std::string_view Attribute(const char** attributes, std::string_view localName,
                                      bool prefixed = false);

private:
    struct Part;
    std::unique_ptr<Part> m_part;
};
