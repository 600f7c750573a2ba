#pragma once
// The boundary of the credential-store module. QtKeychain and the libraries it brings live in a
// module of their own, opened the first time a secret is read or written rather than with the
// program. Both sides are built from this header.
#include <QString>

#include <functional>

namespace orv::keychain_module {

enum class Operation { Read, Write, Remove };

struct Outcome {
    enum class Status { Done, NotFound, Failed };
    Status status = Status::Failed;
    bool unavailable = false; // failed because there is no credential store to talk to
    QString text;             // the secret read, or what went wrong
};

// Starts one operation; done is called once, later, from the calling thread's event loop.
using Run = void (*)(Operation operation, const QString& service, const QString& key, const QString& secret,
                     std::function<void(Outcome)> done);

inline constexpr const char* kRunSymbol = "orvantaKeychainRun";

} // namespace orv::keychain_module
