#pragma once
// The character restriction of a text input, as a validator. A restriction lists the allowed
// characters: "0123456789ABCDEFabcdef"; "a-z" is a range, a leading "^" allows everything
// except what follows, and "\\" takes the next character literally ("\\-", "\\^", "\\\\").
// An empty restriction allows everything.
//
// Only what the user adds is filtered: the validator compares each edit with the text it last
// accepted and drops refused characters from the inserted part, so a paste keeps its allowed
// characters and text that code put in the field stays as it is.

#include <QValidator>

class RestrictValidator final : public QValidator {
    Q_OBJECT
public:
    explicit RestrictValidator(const QString& restriction = QString(), QObject* parent = nullptr);

    void setRestriction(const QString& restriction);
    QString restriction() const { return restriction_; }
    bool allows(QChar c) const;
    // The text the next edit is compared with; the input keeps it up to date.
    void setAcceptedText(const QString& text) { accepted_ = text; }

    State validate(QString& input, int& pos) const override;

private:
    struct Range {
        char16_t from, to;
    };
    QString restriction_;
    QList<Range> ranges_;
    bool exclude_ = false;
    QString accepted_;
};
