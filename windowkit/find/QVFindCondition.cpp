/*
 * Turns a field description, an operator and the editor texts into one SQL condition, or into a
 * prompt and the control to focus. BuildFindCondition checks the field and the operator, then
 * hands every matching description to a FragmentBuilder, whose Build picks a method by the find
 * type code. FindEditorRow reads the same codes earlier, when the field is chosen, to say which
 * value editor and operators to show, so a new code needs an entry on both sides. Nothing is
 * remembered between calls: results depend on the arguments alone.
 */
#include "windowkit/find/QVFindCondition.h"

#include "framework/QVBareValue.h"
#include "framework/QVFieldCaptions.h"
#include "framework/QVFun.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Compared exactly with the Operator text of the chosen row, so the operator table must spell it
// this way; otherwise the value would be quoted without its percent signs.
const QString Like = QStringLiteral("Like");

// The comparison minds upper and lower case: the code "t" is not "T". Callers pass codes already
// trimmed by FindTypeOf.
bool isOneOf(const QString& code, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

// Without an alias the column stands alone, since a leading dot would break the statement.
QString prefixed(const QString& alias, const QString& column) {
    return alias.isEmpty() ? column : alias + QLatin1Char('.') + column;
}

// A number as SQL may read it unquoted: digits with an optional sign and decimal point.
bool isSqlNumber(const QString& text) {
    // Accepts "12", "-3.5", "5." and ".5"; refuses "", "1e3" and "1,5". The anchors matter because
    // the text goes into the statement without quotes.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    return number.match(text).hasMatch();
}

// Gives the date as one whole number, so that 2000-08-08 becomes 20000808 and the ordinary
// operators compare it in calendar order. The time of day drops out, so an equal sign finds the
// whole day. The first bracket closes after the month and the day is added outside it, which still
// binds tighter than the comparison that follows.
QString dateExpression(const QString& column) {
    return QStringLiteral("(10000 * EXTRACT(YEAR FROM ") + column + QStringLiteral(")") +
           QStringLiteral(" +100 * EXTRACT(Month FROM ") + column + QStringLiteral("))") +
           QStringLiteral(" + EXTRACT(DAY FROM ") + column + QStringLiteral(")");
}

// Builds the fragment of one description, or says why it cannot.
class FragmentBuilder {
public:
    // Members are set in the order they are declared, so simple must stay declared before O, which
    // reads it. The field and the values are held by reference and must outlive the builder, which
    // is why it is used only as a temporary.
    FragmentBuilder(const TFieldsData& field, const QString& op, const TFindValues& values,
                    TFindWindow window)
        : f(field)
        , code(FindTypeOf(field))
        , kind(field.Kind.trimmed().toUpper())
        , v(values)
        , simple(window == TFindWindow::Simple)
        , O(simple ? op : op + QLatin1Char(' '))
        , like(op == Like)
        , C(prefixed(field.TableAlias, field.FieldName))
        , K(prefixed(field.TableAlias, field.FindCaption)) {}

    TFindCondition Build() {
        // This check comes first because the last return takes whatever is left: a code unknown to
        // the window must not reach valueBoxCode.
        if (simple ? !handledBySimple() : !handledByMulti())
            return cannotFind();
        if (isOneOf(code, {"T", "LS", "LT"}))
            return textCode();
        if (code == QLatin1String("Y"))
            return yearMonth();
        if (isOneOf(code, {"D", "DLS"}))
            return dateCode();
        if (isOneOf(code, {"B", "S", "BLS"}))
            return listCode();
        return valueBoxCode();
    }

private:
    bool handledByMulti() const {
        return isOneOf(code, {"T",   "LS", "LT",  "Y",  "D",   "DLS", "B",  "S",  "BLS", "DS",
                              "DSF", "DT", "LDT", "ES", "ESB", "ELS", "BF", "BS", "LBS", "BT"});
    }
    bool handledBySimple() const {
        return isOneOf(code,
                       {"T", "LS", "Y", "D", "DLS", "B", "S", "BF", "DS", "ES", "ELS", "DSF", "DT", "BS"});
    }

    // Ok stays false by default, and the fragment stays empty.
    static TFindCondition refuse(const QString& prompt, TFindControl focus) {
        TFindCondition r;
        r.Prompt = prompt;
        r.Focus = focus;
        return r;
    }
    static TFindCondition accept(const QString& fragment, const QString& display) {
        TFindCondition r;
        r.Ok = true;
        r.Fragment = fragment;
        r.Display = display;
        return r;
    }
    // A field whose code has no condition form in this window: nothing may be added for it
    // (a bare operator is no condition).
    static TFindCondition cannotFind() {
        return refuse(QStringLiteral("该字段不能作为查找条件"), TFindControl::FieldBox);
    }
    static TFindCondition notNumber(TFindControl focus) {
        return refuse(QStringLiteral("查找的值必须是一个数字"), focus);
    }

    // W as the fragment writes it after the operator: a pattern for 相似, a number unquoted for
    // a number field (refused when it is none), any other value as a quoted text. Empty when W
    // is refused.
    QString comparedValue(const QString& w) const {
        // The pattern case is tested before the number case, so with Like even a number field gets
        // a quoted text: 12 becomes '%12%'. With any other operator the same 12 stays unquoted for
        // kind N and is quoted for other kinds. An empty result can only mean a refused number, as
        // a quoted text has at least its quotes.
        if (like)
            return QuotedStr(QLatin1Char('%') + w + QLatin1Char('%'));
        if (kind == QLatin1String("N"))
            return isSqlNumber(w.trimmed()) ? w.trimmed() : QString();
        return QuotedStr(w);
    }
    QString standardComparison(const QString& x, const QString& w) const {
        const QString value = comparedValue(w);
        // The empty result is passed on, and the callers turn it into the number prompt with the
        // focus on their own editor.
        if (value.isEmpty())
            return QString();
        // A value kept apart is compared without the blanks round the stored one; a pattern
        // finds it among them as it is. The column is the last word of x, after the sub-query
        // a code ending in a bracket opens.
        if (f.KeptApart && !like) {
            // For "ID IN (SELECT PID FROM T WHERE NAME" the part up to the last blank is kept and
            // only NAME is wrapped. For "a.NAME" there is no blank, lastIndexOf gives -1, the
            // column starts at 0 and nothing is left in front. O is trimmed because the
            // multi-condition window adds a blank to it.
            const qsizetype column = x.lastIndexOf(QLatin1Char(' ')) + 1;
            return x.left(column) + BareValueCompared(x.mid(column), O.trimmed(), value);
        }
        return x + QLatin1Char(' ') + O + QLatin1Char(' ') + value;
    }

    TFindCondition textCode() const {
        // Only the check ignores blanks; the comparison and the display use the text as it stands
        // in the box.
        if (v.Text.trimmed().isEmpty())
            return refuse(QStringLiteral("必须有一个查找的值"), TFindControl::TextEdit);
        // The code "LT" gets a text editor in the multi-condition window but no condition, so it
        // ends here once a value is typed.
        if (code == QLatin1String("LT"))
            return cannotFind();
        QString fragment = standardComparison(C, v.Text);
        if (fragment.isEmpty())
            return notNumber(TFindControl::TextEdit);
        // The column of an "LS" field opens a sub-query, and this bracket closes it.
        if (code == QLatin1String("LS"))
            fragment += simple ? QStringLiteral(")") : QStringLiteral(") ");
        return accept(fragment, v.Text);
    }

    TFindCondition yearMonth() const {
        static const QRegularExpression digits(QStringLiteral(R"(^\d+$)"));
        const QString year = v.Year.trimmed();
        const QString month = v.Month.trimmed();
        if (year.isEmpty())
            return refuse(QStringLiteral("必须有一个查找的年份"), TFindControl::YearEdit);
        // The fixed widths of year and month are what make the text comparison below work:
        // "2000年08月" sorts before "2000年10月", while "2000年8月" would sort after it.
        if (year.size() != 4 || !digits.match(year).hasMatch())
            return refuse(QStringLiteral("错误的年份,正确的年份如2000年是:“2000”"), TFindControl::YearEdit);
        if (month.isEmpty())
            return refuse(QStringLiteral("必须有一个查找的月份"), TFindControl::MonthEdit);
        if (month.size() != 2 || !digits.match(month).hasMatch())
            return refuse(QStringLiteral("错误的月份,正确的月份如8月是:“08”"), TFindControl::MonthEdit);
        const QString display = v.Year + QStringLiteral("年") + v.Month + QStringLiteral("月");
        // Kind C means the column holds the month as text in this very form, so the value is
        // rebuilt from the trimmed parts and not taken from the display.
        if (kind == QLatin1String("C"))
            return accept(C + QLatin1Char(' ') + O + QLatin1Char(' ') +
                              QuotedStr(year + QStringLiteral("年") + month + QStringLiteral("月")),
                          display);
        // August 2000 gives 100 * 2000 + 8 = 200008, the same number the SQL expression below
        // yields for a date in that month.
        const int number = 100 * year.toInt() + month.toInt();
        return accept(QStringLiteral("(100 * EXTRACT(YEAR FROM ") + C +
                          QStringLiteral(") + EXTRACT(MONTH FROM ") + C + QStringLiteral(")) ") + O +
                          QLatin1Char(' ') + QString::number(number),
                      display);
    }

    TFindCondition dateCode() const {
        const QString typed = v.Value.trimmed();
        const QString wrongDate =
            QStringLiteral("错误的日期格式,正确的日期格式如2000年8月8日是:“2000-08-08”");
        if (typed.isEmpty())
            return refuse(QStringLiteral("必须有一个查找的日期"), TFindControl::DateEdit);
        // The length is tested before parsing, so only the full form with leading zeros goes on:
        // 2000-8-8 has eight characters and is refused.
        if (typed.size() != 10)
            return refuse(wrongDate, TFindControl::DateEdit);
        const QDate date = QDate::fromString(typed, QStringLiteral("yyyy-MM-dd"));
        // Catches days that do not exist, such as 2001-02-29.
        if (!date.isValid())
            return refuse(wrongDate, TFindControl::DateEdit);
        const QString number = QString::number(10000 * date.year() + 100 * date.month() + date.day());
        // Here the field name carries the start of a sub-query and the find caption names the date
        // column inside it; the last bracket closes the sub-query.
        if (code == QLatin1String("DLS"))
            return accept(C + QLatin1Char(' ') + dateExpression(f.FindCaption) + QLatin1Char(' ') + O +
                              QLatin1Char(' ') + number + QLatin1Char(')'),
                          v.Value);
        // The single-condition window treats the column as a date whatever its kind; the
        // multi-condition window does so only for kind D and compares kind C as text.
        if (kind == QLatin1String("D") || simple)
            return accept(dateExpression(C) + QLatin1Char(' ') + O + QLatin1Char(' ') + number, v.Value);
        if (kind == QLatin1String("C"))
            return accept(C + QLatin1Char(' ') + O + QLatin1Char(' ') + QuotedStr(v.Value), v.Value);
        // A date compared with a number column has no condition form here.
        return cannotFind();
    }

    TFindCondition listCode() const {
        if (v.List.trimmed().isEmpty())
            return refuse(QStringLiteral("必须有一个查找的值"), TFindControl::ComboBox3);
        // Values picked from the list follow the same quoting and number rules as typed text.
        QString fragment = standardComparison(C, v.List);
        if (fragment.isEmpty())
            return notNumber(TFindControl::ComboBox3);
        // "BLS" opens a sub-query in its column text, as "LS" does, and needs the closing bracket.
        if (code == QLatin1String("BLS"))
            fragment += QStringLiteral(") ");
        return accept(fragment, v.List);
    }

    // The codes whose value stands in the value box (DateEdit), typed or handed back by the
    // owner's pop-up.
    TFindCondition valueBoxCode() {
        const QString V = v.Value;
        const QString I = v.PopupID;
        // Checked for all value box codes, even those whose condition comes wholly from the pop-up
        // key, because this text becomes the displayed value.
        if (V.trimmed().isEmpty())
            return refuse(QStringLiteral("必须有一个查找的值"), TFindControl::DateEdit);
        const QString pick = QStringLiteral("必须从弹出的窗口里选择一个值");
        QString fragment;
        // The typed value is looked up in another table: K IN (SELECT SubField FROM SubTable WHERE
        // SubWhereField = 'x'). Operator and value apply to the inner column, and the outer one
        // comes from the find caption.
        if (code == QLatin1String("DS")) {
            const QString value = comparedValue(V);
            if (value.isEmpty())
                return notNumber(TFindControl::DateEdit);
            fragment = K + QStringLiteral(" IN (SELECT ") + f.SubField + QStringLiteral(" FROM ") +
                       f.SubTable + QStringLiteral(" WHERE ") + f.SubWhereField + QLatin1Char(' ') + O +
                       QLatin1Char(' ') + value + QStringLiteral(") ");
        } else if (isOneOf(code, {"DSF", "DT", "LDT"})) {
            // These codes compare the typed text itself, so no pop-up key is needed; "LDT" only
            // adds the bracket that closes its sub-query.
            fragment = standardComparison(C, V);
            if (fragment.isEmpty())
                return notNumber(TFindControl::DateEdit);
            if (code == QLatin1String("LDT"))
                fragment += QLatin1Char(')');
        } else if (isOneOf(code, {"ES", "ESB", "ELS"})) {
            // The condition uses the key, not the visible text. Both must therefore come from the
            // same pick: without a key there is nothing to compare, and an edited text would show
            // one value while searching for another.
            if (I.isEmpty())
                return refuse(pick, TFindControl::DateEdit);
            if (V != v.PopupValue)
                return refuse(QStringLiteral("选择出来的值不能改变"), TFindControl::DateEdit);
            // The key is compared as the pop-up handed it back: a pattern from its start for
            // 相似, else a text or a number by the kind.
            QString key;
            // With Like the key 01 becomes '01%' and finds 01 and 0102, but not 101.
            if (like)
                key = QuotedStr(I + QLatin1Char('%'));
            else if (kind == QLatin1String("N"))
                key = isSqlNumber(I.trimmed()) ? I.trimmed() : QString();
            else
                key = QuotedStr(I);
            if (key.isEmpty())
                return notNumber(TFindControl::DateEdit);
            fragment = K + QLatin1Char(' ') + O + QLatin1Char(' ') + key;
            if (code == QLatin1String("ELS"))
                fragment += QLatin1Char(')');
        } else if (code == QLatin1String("BF")) {
            return templateCode(V, I);
        } else if (code == QLatin1String("BS")) {
            // The pop-up's text is the whole condition; the chosen operator plays no part and V is
            // only displayed.
            fragment = I;
        } else if (code == QLatin1String("LBS")) {
            // The key is joined straight to the field name, without the alias, and the bracket
            // closes what the field name opened. An empty key leaves the fragment empty, so the
            // check below refuses it.
            if (!I.isEmpty())
                fragment = f.FieldName + I + QLatin1Char(')');
        } else if (code == QLatin1String("BT")) {
            // The operator box is ignored: this code searches for the typed text anywhere in the
            // column.
            fragment =
                C + QStringLiteral(" LIKE ") + QuotedStr(QLatin1Char('%') + V.trimmed() + QLatin1Char('%'));
        }
        // A value shown without the key its pop-up handed back (the pop-up opened again and
        // cancelled) has no condition.
        if (fragment.trimmed().isEmpty())
            return refuse(pick, TFindControl::DateEdit);
        return accept(fragment, V);
    }

    // "BF": the pop-up hands back a template; "*" marks where the comparison goes and "@"
    // ends the template and fixes the operator to 等于.
    TFindCondition templateCode(const QString& V, QString I) const {
        TFindOperatorChange change = TFindOperatorChange::Enable;
        // The cut at "@" comes before the search for "*", so a star behind the "@" has no effect.
        const qsizetype at = I.indexOf(QLatin1Char('@'));
        if (at >= 0) {
            I = I.left(at);
            change = TFindOperatorChange::FixEqual;
        }
        // Built even if the template turns out to have no star, so a number field refuses a value
        // that is no number in either case.
        const QString G = standardComparison(C, V);
        if (G.isEmpty())
            return notNumber(TFindControl::DateEdit);
        QString fragment = I;
        const qsizetype star = I.indexOf(QLatin1Char('*'));
        // With C = NAME, the operator = and the value x, the template "ID IN (SELECT PID FROM T
        // WHERE *)" gets NAME = 'x' in place of the star. Only the first star is replaced, and at
        // most 255 characters after it are kept. Without a star the template is the condition as
        // it stands.
        if (star >= 0)
            fragment = QString(I.left(star) + G + I.mid(star + 1, 255)).trimmed();
        if (fragment.trimmed().isEmpty())
            return refuse(QStringLiteral("必须从弹出的窗口里选择一个值"), TFindControl::DateEdit);
        // The operator change is set only on an accepted condition, so a refusal leaves the
        // operator box alone.
        TFindCondition r = accept(fragment, V);
        r.OperatorChange = change;
        return r;
    }

    const TFieldsData& f;
    const QString code;
    const QString kind;
    const TFindValues& v;
    const bool simple;
    // Ends with a blank in the multi-condition window, so fragments there have two blanks before
    // the value; trim it before comparing it or passing it on.
    const QString O;
    const bool like;
    const QString C;
    // The column named by the find caption, used where a key is compared instead of the shown
    // value; C is the column of the field name.
    const QString K;
};

// Keeps at most 200 characters after the mark. Without the mark indexOf gives -1 and the text is
// taken from its start.
QString afterFirst(const QString& text, QChar mark) {
    return text.mid(text.indexOf(mark) + 1, 200).trimmed();
}

// One pass, in a fixed order: full-width marks first, then the plain question mark, then plain
// semicolons. So "a;b; c" becomes "c", while "a?b;c" becomes "a", because the cut at "?" removes
// the semicolon before it is looked for.
QString cleanOnce(const QString& text, TFindWindow window) {
    QString r = text;
    if (window == TFindWindow::Simple && r.trimmed().contains(QChar(0xFF1F)))
        r = r.left(r.indexOf(QChar(0xFF1F)));
    r = r.trimmed();
    for (int i = 0; i < 2; ++i)
        if (r.contains(QChar(0xFF1B)))
            r = afterFirst(r, QChar(0xFF1B));
    if (r.contains(QLatin1Char('?')))
        r = r.left(r.indexOf(QLatin1Char('?')));
    for (int i = 0; i < 3; ++i)
        if (r.contains(QLatin1Char(';')))
            r = afterFirst(r, QLatin1Char(';'));
    return r;
}

} // namespace

QString FindTypeOf(const TFieldsData& field) {
    return field.FindType.trimmed();
}

bool FindOffered(const TFieldsData& field) {
    // Field name and caption are tested as they are, the code without blanks: a code of blanks
    // alone keeps the field out of the box.
    return !field.FieldName.isEmpty() && !field.Caption.isEmpty() && !FindTypeOf(field).isEmpty();
}

QString FindFieldText(const TFieldsData& field) {
    // A "Y" field is listed under its find caption, so FindFieldMatches has to accept that text
    // for "Y" too.
    return FindTypeOf(field) == QLatin1String("Y") ? field.FindCaption : field.Caption;
}

bool FindFieldMatches(const TFieldsData& field, const QString& fieldText, bool anyFindCaption) {
    if (!FindOffered(field))
        return false;
    if (SameCaption(field.Caption, fieldText))
        return true;
    // Unlike the caption, the find caption must match exactly. For codes such as "B" it holds the
    // list values, hence the limit to "Y" unless the caller asks for more.
    return field.FindCaption == fieldText && (anyFindCaption || FindTypeOf(field) == QLatin1String("Y"));
}

TFindEditorRow FindEditorRow(const TFieldsData& field, TFindWindow window) {
    const QString code = FindTypeOf(field);
    const bool number = field.Kind.trimmed().toUpper() == QLatin1String("N");
    TFindEditorRow row;
    // The untouched row means Unchanged: the window has no editor for these codes.
    if (window == TFindWindow::Simple && isOneOf(code, {"LT", "LDT", "ESB", "LBS", "BT"}))
        return row;
    // The value box rows: the code, the column and an empty pop-up key.
    const auto valueBox = [&](TFindOperators operators, bool readOnly, TFindValueColor color) {
        row.Editor = TFindEditor::Value;
        row.Operators = operators;
        row.ValueReadOnly = readOnly;
        row.ValueColor = color;
        row.FindType = code;
        row.TakesFieldName = true;
    };
    if (isOneOf(code, {"T", "LS", "LT"})) {
        row.Editor = TFindEditor::Text;
        row.NumberInput = number;
        // A number column is not offered Like, because Like would make a quoted text pattern of
        // the number.
        row.Operators = number ? TFindOperators::NoLike : TFindOperators::All;
        row.FindType = code == QLatin1String("LS") ? code : QStringLiteral("T");
    } else if (isOneOf(code, {"DT", "LDT"})) {
        valueBox(number ? TFindOperators::NoLike : TFindOperators::All, false, TFindValueColor::WindowText);
    } else if (code == QLatin1String("Y")) {
        row.Editor = TFindEditor::YearMonth;
        row.Operators = TFindOperators::NoLike;
        row.FindType = code;
    } else if (isOneOf(code, {"D", "DLS"})) {
        valueBox(TFindOperators::NoLike, false, TFindValueColor::WindowText);
    } else if (isOneOf(code, {"DS", "DSF"})) {
        valueBox(TFindOperators::All, false, TFindValueColor::WindowText);
    } else if (isOneOf(code, {"ES", "ELS"})) {
        // The text may be edited here, but a value that differs from the picked one is refused
        // when the condition is built.
        valueBox(TFindOperators::NoLike, false, TFindValueColor::Red);
    } else if (code == QLatin1String("ESB")) {
        valueBox(TFindOperators::NoLike, true, TFindValueColor::Blue);
    } else if (isOneOf(code, {"BS", "LBS"})) {
        // The operator is locked because the fragments of these codes never use it.
        valueBox(TFindOperators::EqualLocked, true, TFindValueColor::Blue);
    } else if (code == QLatin1String("BF")) {
        valueBox(TFindOperators::EqualOpen, true, TFindValueColor::Blue);
    } else if (code == QLatin1String("BT")) {
        valueBox(TFindOperators::EqualLocked, false, TFindValueColor::WindowText);
    } else if (isOneOf(code, {"B", "BLS"})) {
        row.Editor = TFindEditor::List;
        row.Operators = TFindOperators::NoLike;
        row.FindType = code;
        row.TakesFieldName = true;
        // For these codes the find caption is the list itself: "A;;B" gives the two items A and B,
        // and empty entries are dropped.
        for (const QString& item : field.FindCaption.split(QLatin1Char(';')))
            if (!item.isEmpty())
                row.ListItems << item;
    } else if (code == QLatin1String("S")) {
        // TakesFieldName stays false: the list has no fixed values, and FillsList asks for the
        // owner to supply them.
        row.Editor = TFindEditor::List;
        row.FindType = code;
        row.FillsList = true;
    }
    return row;
}

bool FindCodeHasPopup(const QString& code, TFindWindow window) {
    if (window == TFindWindow::Simple)
        return isOneOf(code, {"BF", "DS", "DSF", "BS", "ES", "ELS", "DT"});
    // "D" and "DLS" also use the value box but are missing here, as their value is a typed date
    // and needs no key.
    return isOneOf(code, {"ESB", "DS", "DSF", "BS", "ES", "ELS", "DT", "LDT", "LBS", "BT", "BF"});
}

TFindConnectNamearray DefaultFindConnectNames() {
    return TFindConnectNamearray{{QStringLiteral("Like"), QStringLiteral("相似")},
                                 {QStringLiteral("="), QStringLiteral("等于")},
                                 {QStringLiteral("<>"), QStringLiteral("不等于")},
                                 {QStringLiteral("<="), QStringLiteral("小于等于")},
                                 {QStringLiteral(">="), QStringLiteral("大于等于")}};
}

TFindCondition BuildFindCondition(const TFieldsDataArray& fields, const QString& fieldText,
                                  const QString& operatorText, const TFindConnectNamearray& operators,
                                  const TFindValues& values, TFindWindow window) {
    TFindCondition result;
    if (fieldText.trimmed().isEmpty()) {
        result.Prompt = QStringLiteral("必须有一个查找字段");
        result.Focus = TFindControl::FieldBox;
        return result;
    }
    QString op;
    // The caption is turned back into the SQL operator. If two rows share a caption the last one
    // wins, and an unknown caption leaves op empty and is refused below.
    for (const TFindConnectTypeName& row : operators)
        if (row.Caption == operatorText)
            op = row.Operator;
    if (operatorText.trimmed().isEmpty() || op.isEmpty()) {
        result.Prompt = QStringLiteral("必须有一个查找关系");
        result.Focus = TFindControl::OperatorBox;
        return result;
    }
    bool matched = false;
    // Several descriptions may answer to one caption. Each must build without a refusal, since the
    // first refusal ends the loop, and a later success replaces the earlier result.
    for (const TFieldsData& field : fields) {
        if (!FindFieldMatches(field, fieldText, false))
            continue;
        matched = true;
        result = FragmentBuilder(field, op, values, window).Build();
        if (!result.Ok)
            return result;
    }
    if (!matched) {
        result.Prompt = QStringLiteral("该字段不能作为查找条件");
        result.Focus = TFindControl::FieldBox;
    }
    return result;
}

QString CleanFindValueText(const QString& text, TFindWindow window) {
    // A cut before "?" may leave a blank at the end, which the next change of the box trims:
    // repeat until the text stays as it is.
    QString r = cleanOnce(text, window);
    // The loop must end, because a pass either leaves the text alone or makes it shorter.
    for (QString next = cleanOnce(r, window); next != r; next = cleanOnce(r, window))
        r = next;
    return r;
}
