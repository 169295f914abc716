#pragma once

namespace ostrel::rig {

/// Puts the rig's certificate authority among the roots of the Wine prefix, so that what it
/// issued passes the real signature and TLS checks. Throws when that fails.
void TrustRigAuthority();

}  // namespace ostrel::rig
