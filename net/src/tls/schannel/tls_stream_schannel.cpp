// TLS through Schannel (SSPI, secur32.dll) with the certificate judged by
// crypt32.dll: the handshake tokens and records go through this stream's
// buffers to and from the underlying stream, so every wait is the underlying
// stream's, bounded by the caller's deadline.
#include <windows.h>
// windows.h first: the SSPI headers need its types.
#define SECURITY_WIN32
#include <schannel.h>
#include <security.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/utf16.h"
#include "net/tls/tls_stream.h"

namespace corvane::net::tls {
namespace {

// What the peer may have sent and we not yet decrypted: one whole record
// plus what came with it is far below this.
constexpr std::size_t kMaxPending = 256 * 1024;
constexpr std::size_t kChunk = 16 * 1024;

// Whether `certificate` names itself as its issuer and is signed by its own key.
bool IsSelfSigned(PCCERT_CONTEXT certificate) {
    // The call takes both certificates through non-const pointers. The same one is passed as
    // subject and as issuer.
    auto* subject = const_cast<CERT_CONTEXT*>(certificate);
    return CertCompareCertificateName(X509_ASN_ENCODING, &certificate->pCertInfo->Subject,
                                      &certificate->pCertInfo->Issuer) &&
           CryptVerifyCertificateSignatureEx(0, X509_ASN_ENCODING, CRYPT_VERIFY_CERT_SIGN_SUBJECT_CERT,
                                             subject, CRYPT_VERIFY_CERT_SIGN_ISSUER_CERT, subject, 0,
                                             nullptr);
}

// What in a chain's status means that no root the system trusts vouches for it.
constexpr DWORD kUnanchored = CERT_TRUST_IS_PARTIAL_CHAIN | CERT_TRUST_IS_UNTRUSTED_ROOT |
                              CERT_TRUST_IS_CYCLIC | CERT_TRUST_IS_NOT_SIGNATURE_VALID |
                              CERT_TRUST_IS_NOT_TIME_VALID | CERT_TRUST_IS_REVOKED;

// What the SSL policy's error means, for the user.
std::string PolicyErrorText(DWORD error) {
    struct Meaning {
        HRESULT error;
        const char* text;
    };
    static constexpr Meaning kMeanings[] = {
        {CERT_E_EXPIRED, "certificate has expired or is not yet valid"},
        {CERT_E_CN_NO_MATCH, "certificate is issued for another host name"},
        {CERT_E_UNTRUSTEDROOT, "certificate chains to a root the system does not trust"},
        {CERT_E_CHAINING, "certificate does not chain to a root the system trusts"},
        {CERT_E_WRONG_USAGE, "certificate is not for TLS servers"},
        {CRYPT_E_REVOKED, "certificate is revoked"},
    };
    for (const Meaning& meaning : kMeanings) {
        // HRESULT is signed and the policy reports a DWORD, so the codes are compared as unsigned
        // values.
        if (static_cast<DWORD>(meaning.error) == error) return meaning.text;
    }
    char text[48];
    // Codes without a text of their own are shown as eight hex digits, 38 characters in all, which
    // fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "certificate refused (error 0x%08lX)",
                  static_cast<unsigned long>(error));
    return text;
}

// A TLS client over a transport it owns. Handshake() has to succeed before Send() or Receive(),
// which rely on the context and the sizes it sets up. Bytes from the peer wait in encrypted_ until
// DecryptOne() moves a record's content to decrypted_, from where Receive() hands it out. Bytes
// that arrive behind the last handshake message stay in encrypted_ for the first Receive().
class SchannelStream final : public Stream {
public:
    SchannelStream(std::unique_ptr<Stream> transport, std::string host)
        : transport_(std::move(transport)), host_(std::move(host)) {}
    // A handshake can fail before either handle exists, so each is released only if it was
    // obtained, the context before the credentials it was made with.
    ~SchannelStream() override {
        if (haveContext_) DeleteSecurityContext(&context_);
        if (haveCredentials_) FreeCredentialsHandle(&credentials_);
    }
    // A copy would release the same handles a second time.
    SchannelStream(const SchannelStream&) = delete;
    SchannelStream& operator=(const SchannelStream&) = delete;

    // Runs the handshake in passes: the first has no input and creates the context, the later ones
    // feed it what the peer sent. Each pass sends the token it produced, drops the input that was
    // used and reads more only when nothing is left over. It ends by filling `peer`.
    Result Handshake(Clock::time_point deadline, PeerCertificate& peer) {
        if (!AcquireCredentials()) return Result::SystemError;
        std::wstring target = corvane::base::WideFromUtf8(host_);
        bool first = true;
        for (;;) {
            // Built anew on each pass, because ReadMore() can move the vector's storage and the
            // call rewrites the buffer types. The empty second buffer is where Schannel reports
            // unread input as EXTRA.
            SecBuffer input[2] = {
                {static_cast<unsigned long>(encrypted_.size()), SECBUFFER_TOKEN, encrypted_.data()},
                {0, SECBUFFER_EMPTY, nullptr}};
            SecBuffer output[1] = {{0, SECBUFFER_TOKEN, nullptr}};
            SecBufferDesc inputDesc{SECBUFFER_VERSION, 2, input};
            SecBufferDesc outputDesc{SECBUFFER_VERSION, 1, output};
            unsigned long attributes = 0;
            const SECURITY_STATUS status =
                InitializeSecurityContextW(&credentials_, first ? nullptr : &context_, target.data(),
                                           kRequest, 0, 0, first ? nullptr : &inputDesc, 0,
                                           first ? &context_ : nullptr, &outputDesc, &attributes, nullptr);
            // Only a first call that succeeded leaves a context for the destructor to delete.
            if (first && (status == SEC_I_CONTINUE_NEEDED || status == SEC_E_OK)) haveContext_ = true;
            first = false;
            // Sent before the status is judged, so that an alert produced by a failing handshake
            // still reaches the peer. The token is memory Schannel allocated and is freed before
            // the send's result can end the function.
            if (output[0].pvBuffer != nullptr) {
                const Result sent = output[0].cbBuffer == 0
                                        ? Result::Ok
                                        : transport_->Send(static_cast<const char*>(output[0].pvBuffer),
                                                           output[0].cbBuffer, deadline);
                FreeContextBuffer(output[0].pvBuffer);
                if (sent != Result::Ok) return sent;
            }
            // The input holds only part of a message. It must stay whole, so this pass skips
            // KeepExtra(), which would clear it, and the next one offers the same bytes with more
            // behind them.
            if (status == SEC_E_INCOMPLETE_MESSAGE) {
                if (const Result code = ReadMore(deadline); code != Result::Ok) return code;
                continue;
            }
            if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) return Result::ProtocolError;
            KeepExtra(input[1]);
            if (status == SEC_E_OK) break;
            // Leftover input may already hold the next message, so it is tried first. Reading here
            // could wait until the deadline for a peer that has nothing more to send.
            if (input[1].BufferType != SECBUFFER_EXTRA) {
                if (const Result code = ReadMore(deadline); code != Result::Ok) return code;
            }
        }
        // Header, trailer and message sizes depend on the negotiated cipher, so they are known
        // only now.
        if (QueryContextAttributesW(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_) != SEC_E_OK) {
            return Result::ProtocolError;
        }
        return JudgeCertificate(peer);
    }

    // Splits the data into records: with a maximum message of 16384 bytes, 40000 bytes go out as
    // 16384, 16384 and 7232. A size of 0 sends nothing.
    Result Send(const char* data, std::size_t size, Clock::time_point deadline) override {
        // EncryptMessage works in place, so the caller's constant data is copied into this one
        // buffer, reused for each record.
        std::vector<char> record(sizes_.cbHeader + sizes_.cbMaximumMessage + sizes_.cbTrailer);
        for (std::size_t sent = 0; sent < size;) {
            const std::size_t piece = std::min<std::size_t>(size - sent, sizes_.cbMaximumMessage);
            std::memcpy(record.data() + sizes_.cbHeader, data + sent, piece);
            // The trailer starts right behind the piece, not behind the largest possible message,
            // so that a short record is contiguous too and can go out in one send.
            SecBuffer buffers[4] = {
                {sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
                {static_cast<unsigned long>(piece), SECBUFFER_DATA, record.data() + sizes_.cbHeader},
                {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + sizes_.cbHeader + piece},
                {0, SECBUFFER_EMPTY, nullptr}};
            SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
            if (EncryptMessage(&context_, 0, &description, 0) != SEC_E_OK) return Result::ProtocolError;
            // The sizes are read back after encryption, since the trailer can turn out shorter
            // than cbTrailer.
            const std::size_t total = buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer;
            if (const Result code = transport_->Send(record.data(), total, deadline); code != Result::Ok) {
                return code;
            }
            sent += piece;
        }
        return Result::Ok;
    }

    Result Receive(char* buffer, std::size_t capacity, std::size_t& received,
                   Clock::time_point deadline) override {
        received = 0;
        // A record can decrypt to no data at all, so this goes on until there is some or the peer
        // has closed. Returning early with zero bytes would look like the end of the stream.
        while (decrypted_.empty() && !closed_) {
            if (const Result code = DecryptOne(deadline); code != Result::Ok) return code;
        }
        // Data that came before the close is handed out first; Ok with zero bytes then marks the
        // end. Of a 100-byte record read with a capacity of 30, 70 bytes wait for the next call.
        received = std::min(capacity, decrypted_.size());
        std::memcpy(buffer, decrypted_.data(), received);
        decrypted_.erase(decrypted_.begin(), decrypted_.begin() + static_cast<std::ptrdiff_t>(received));
        return Result::Ok;
    }

    bool Stale() override {
        // Bytes already taken from the transport are unknown to it, so this stream's own buffers
        // are asked too. Any leftover counts, even part of a record, and nothing is decrypted to
        // find out what it is.
        return closed_ || !decrypted_.empty() || !encrypted_.empty() || transport_->Stale();
    }

private:
    // ISC_REQ_ALLOCATE_MEMORY is why Handshake() frees the output token, and
    // ISC_REQ_EXTENDED_ERROR is what makes failures yield an alert to send. Manual validation
    // matches the flag in AcquireCredentials().
    static constexpr unsigned long kRequest =
        ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY | ISC_REQ_EXTENDED_ERROR |
        ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM | ISC_REQ_MANUAL_CRED_VALIDATION;

    bool AcquireCredentials() {
        SCHANNEL_CRED settings{};
        settings.dwVersion = SCHANNEL_CRED_VERSION;
        // TLS 1.2 alone is offered. Under TLS 1.3, Schannel reports messages that follow the
        // handshake as SEC_I_RENEGOTIATE, which DecryptOne() takes for a protocol error.
        settings.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
        // The certificate is judged after the handshake (JudgeCertificate).
        settings.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
        TimeStamp expiry{};
        haveCredentials_ = AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W),
                                                     SECPKG_CRED_OUTBOUND, nullptr, &settings, nullptr,
                                                     nullptr, &credentials_, &expiry) == SEC_E_OK;
        return haveCredentials_;
    }

    // Appends the peer's next bytes to the encrypted buffer.
    Result ReadMore(Clock::time_point deadline) {
        // Keeps a peer whose message never completes from growing the buffer without end. The
        // check comes before the read, so the size can pass the limit by just under one chunk.
        if (encrypted_.size() >= kMaxPending) return Result::ProtocolError;
        char bytes[kChunk];
        std::size_t got = 0;
        if (const Result code = transport_->Receive(bytes, sizeof bytes, got, deadline); code != Result::Ok) {
            return code;
        }
        // An Ok read of zero bytes means the peer closed. Here that is a failure; DecryptOne()
        // decides whether it was a proper end.
        if (got == 0) return Result::ConnectionFailed;
        encrypted_.insert(encrypted_.end(), bytes, bytes + got);
        return Result::Ok;
    }

    // Keeps only the bytes an SSPI call left unread (its EXTRA buffer).
    void KeepExtra(const SecBuffer& extra) {
        // The unread bytes are the last cbBuffer ones of the input, so only the count is needed:
        // with 500 bytes buffered and 120 extra, the first 380 go. Without an EXTRA buffer the
        // call used everything.
        if (extra.BufferType == SECBUFFER_EXTRA && extra.cbBuffer <= encrypted_.size()) {
            encrypted_.erase(encrypted_.begin(), encrypted_.end() - extra.cbBuffer);
        } else {
            encrypted_.clear();
        }
    }

    // Decrypts the next record (reading as much as it needs).
    Result DecryptOne(Clock::time_point deadline) {
        for (;;) {
            if (!encrypted_.empty()) {
                // DecryptMessage decrypts inside encrypted_ and reuses these four entries to
                // describe what it found, in whichever places it chooses. That is why all of them
                // are searched by type below.
                SecBuffer buffers[4] = {
                    {static_cast<unsigned long>(encrypted_.size()), SECBUFFER_DATA, encrypted_.data()},
                    {0, SECBUFFER_EMPTY, nullptr},
                    {0, SECBUFFER_EMPTY, nullptr},
                    {0, SECBUFFER_EMPTY, nullptr}};
                SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
                const SECURITY_STATUS status = DecryptMessage(&context_, &description, 0, nullptr);
                if (status == SEC_E_OK || status == SEC_I_CONTEXT_EXPIRED) {
                    // The entries point into encrypted_, so the leftover is copied out before that
                    // buffer is replaced.
                    std::vector<char> extra;
                    for (const SecBuffer& buffer : buffers) {
                        const char* bytes = static_cast<const char*>(buffer.pvBuffer);
                        if (buffer.BufferType == SECBUFFER_DATA)
                            decrypted_.insert(decrypted_.end(), bytes, bytes + buffer.cbBuffer);
                        if (buffer.BufferType == SECBUFFER_EXTRA)
                            extra.assign(bytes, bytes + buffer.cbBuffer);
                    }
                    encrypted_ = std::move(extra);
                    // SEC_I_CONTEXT_EXPIRED is the peer's close_notify. The flag is never reset
                    // afterwards, since Receive() stops calling this function once it is set.
                    closed_ = status == SEC_I_CONTEXT_EXPIRED;
                    return Result::Ok;
                }
                // An incomplete record stays in the buffer and more is read behind it. Any other
                // status, a request to renegotiate included, ends the stream with an error.
                if (status != SEC_E_INCOMPLETE_MESSAGE) return Result::ProtocolError;
            }
            // Tells an end from a cut: a connection lost with part of a record waiting is passed
            // on as ConnectionFailed, while one lost with nothing waiting ends the stream
            // normally.
            const bool nothingPending = encrypted_.empty();
            const Result code = ReadMore(deadline);
            if (code == Result::ConnectionFailed && nothingPending) {
                closed_ = true;  // closed between records: the end of the stream
                return Result::Ok;
            }
            if (code != Result::Ok) return code;
        }
    }

    // The fingerprint, and the system's verdict on the chain for this host.
    Result JudgeCertificate(PeerCertificate& peer) {
        PCCERT_CONTEXT certificate = nullptr;
        if (QueryContextAttributesW(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK ||
            certificate == nullptr) {
            return Result::ProtocolError;
        }
        peer.fingerprint = FingerprintText(std::string_view(
            reinterpret_cast<const char*>(certificate->pbCertEncoded), certificate->cbCertEncoded));
        const DWORD error = PolicyError(certificate);
        if (error == 0) {
            peer.check = SystemCheck::Trusted;
        } else {
            peer.check = IsSelfSigned(certificate) ? SystemCheck::SelfSigned : SystemCheck::Failed;
            peer.problem = PolicyErrorText(error);
        }
        // Released last, because the fingerprint, the policy check and the self-signed check all
        // read from it.
        CertFreeCertificateContext(certificate);
        return peer.fingerprint.empty() ? Result::SystemError : Result::Ok;
    }

    // The SSL policy's error for `certificate` as this host's (0: trusted).
    DWORD PolicyError(PCCERT_CONTEXT certificate) const {
        // Starts as an error, so that a chain that cannot be built or a policy that cannot be
        // checked is never taken for 0, which means trusted.
        DWORD error = static_cast<DWORD>(CERT_E_CHAINING);
        CERT_CHAIN_PARA chainSettings{};
        chainSettings.cbSize = sizeof chainSettings;
        PCCERT_CHAIN_CONTEXT chain = nullptr;
        // The certificate's own store holds the others the server sent, from which missing issuers
        // can be taken.
        if (CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainSettings, 0,
                                    nullptr, &chain) &&
            chain != nullptr) {
            std::wstring server = corvane::base::WideFromUtf8(host_);
            // Has the policy judge the chain as a TLS server's and match the certificate against
            // the host name.
            SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
            ssl.cbSize = sizeof ssl;
            ssl.dwAuthType = AUTHTYPE_SERVER;
            ssl.pwszServerName = server.data();
            CERT_CHAIN_POLICY_PARA policy{};
            policy.cbSize = sizeof policy;
            policy.pvExtraPolicyPara = &ssl;
            CERT_CHAIN_POLICY_STATUS result{};
            result.cbSize = sizeof result;
            // The return value says only whether the policy could be checked; the verdict itself
            // is in dwError.
            if (CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &result))
                error = result.dwError;
            // Wine's SSL policy lets a chain pass that ends short of any root
            // (an issuer nobody knows): the chain's own status decides too.
            if (error == 0 && (chain->TrustStatus.dwErrorStatus & kUnanchored) != 0)
                error = static_cast<DWORD>(CERT_E_CHAINING);
            CertFreeCertificateChain(chain);
        }
        return error;
    }

    std::unique_ptr<Stream> transport_;
    std::string host_;
    CredHandle credentials_{};
    CtxtHandle context_{};
    bool haveCredentials_ = false;
    bool haveContext_ = false;
    bool closed_ = false;
    // All zero until Handshake() has completed.
    SecPkgContext_StreamSizes sizes_{};
    std::vector<char> encrypted_;  // received, not yet decrypted
    std::vector<char> decrypted_;  // decrypted, not yet handed out
};

}  // namespace

// Sets `secured` only on success. On failure the stream is destroyed together with the transport
// it took over, so the caller cannot go on using that connection; `peer` may have been filled in
// by then.
Result StartTls(std::unique_ptr<Stream> transport, const std::string& host, Clock::time_point deadline,
                std::unique_ptr<Stream>& secured, PeerCertificate& peer) {
    auto stream = std::make_unique<SchannelStream>(std::move(transport), host);
    if (const Result code = stream->Handshake(deadline, peer); code != Result::Ok) return code;
    secured = std::move(stream);
    return Result::Ok;
}

}  // namespace corvane::net::tls
