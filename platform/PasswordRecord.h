#pragma once

#include <QString>

// Salted password records: "PBKDF2-SHA256$<iterations>$<salt>$<key>" with
// salt and hash in base64. A record never holds the password; a check derives
// the hash again from the typed text and compares in constant time.
namespace PasswordRecord {

// The strength of the records the program makes.
inline constexpr int kDefaultIterations = 600000;

// iterations 0: defaultIterations(), which callers should leave to the default.
QString make(const QString &password, int iterations = 0);
bool verify(const QString &password, const QString &record);
// True when the text has the form of a record (as opposed to a legacy clear text).
bool isRecord(const QString &text);

// Iterations used by make() when none is given; the test kit lowers it so
// that the many connections of a test run stay quick.
void setDefaultIterations(int iterations);
int defaultIterations();

// A random text of the given length from letters and digits, for generated secrets.
QString randomSecret(int length);

}
