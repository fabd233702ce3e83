// The stored sign-in: the text kept in the credential store, read back into a session.

#include "fuzzcheck.h"

#include "boundedjson.h"
#include "session.h"

using namespace quorval;

namespace {

// Fixed clock given to fromJson and isExpired, so each input gives the same result on every run,
// whatever the wall clock says.
constexpr qint64 Now = 1700000000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const auto json = json::parseBounded(fuzzBytes(data, size));
  if (!json)
    return 0;
  // Inputs that parse but make no session end the run here; only sessions that fromJson accepts
  // reach the round-trip checks below.
  const auto session = Session::fromJson(*json, Now);
  if (!session)
    return 0;
  FUZZ_CHECK(!session->accessToken.isEmpty() && !session->refreshToken.isEmpty());
  FUZZ_CHECK(!session->tokenType.isEmpty());
  (void)session->isExpired(Now);
  (void)session->user.metadataText("full_name");

  // The persisted form reads back as the same session.
  const std::string stored = session->toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
  const auto reread = json::parseBounded(stored);
  FUZZ_CHECK(reread.has_value());
  // Read back with the clock 5000 seconds later, the stored form must still give a session, so
  // acceptance here cannot hinge on how near expiry the token is.
  const auto again = Session::fromJson(*reread, Now + 5000);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->accessToken == session->accessToken && again->refreshToken == session->refreshToken);
  FUZZ_CHECK(again->tokenType == session->tokenType && again->expiresAt == session->expiresAt);
  FUZZ_CHECK(again->user.id == session->user.id && again->user.email == session->user.email);
  FUZZ_CHECK(again->user.userMetadata == session->user.userMetadata);
  return 0;
}
