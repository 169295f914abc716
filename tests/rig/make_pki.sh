#!/usr/bin/env bash
# make_pki.sh FOLDER SIGNER_NAME: a throw-away certificate authority and these identities.
#
#   signer       the accepted name, issued by the authority
#   stranger     another name, issued by the authority
#   self_signed  the accepted name, issued by itself
#   orphan       the accepted name, issued by an authority that nobody knows
#   forged       the accepted name, issued by a look-alike of the authority
#   sub_issued   the accepted name, issued by the stranger, who is no authority
#   server       TLS for 127.0.0.1 and localhost, issued by the authority
set -euo pipefail
mkdir -p "$1"
cd "$1"

# issue IDENTITY NAME ISSUER EXTENSION...   An empty issuer signs with the identity's own key.
issue() {
  local identity=$1 name=$2 issuer=$3 extension options=()
  [[ -z $issuer ]] || options+=(-CA "$issuer.pem" -CAkey "$issuer.key")
  for extension in "${@:4}"; do options+=(-addext "$extension"); done
  openssl req -config /dev/null -x509 -newkey rsa:2048 -noenc -days 3650 -subj "/CN=$name" \
    -keyout "$identity.key" -out "$identity.pem" "${options[@]}" 2>openssl.log ||
    { cat openssl.log >&2 && return 1; }
}

authority=('basicConstraints=critical,CA:TRUE' 'keyUsage=critical,keyCertSign')
code=('basicConstraints=CA:FALSE' 'extendedKeyUsage=codeSigning')

# A prefix keeps the roots of earlier builds, so each needs a name of its own.
authority_name="Ostrel Test Authority $(openssl rand -hex 4)"
issue authority "$authority_name" '' "${authority[@]}"
issue false_authority "$authority_name" '' "${authority[@]}"
issue unknown_authority 'Unknown Authority' '' "${authority[@]}"
issue signer "$2" authority "${code[@]}"
issue stranger 'Somebody Else' authority "${code[@]}"
issue self_signed "$2" '' "${code[@]}"
issue orphan "$2" unknown_authority "${code[@]}"
issue forged "$2" false_authority "${code[@]}" authorityKeyIdentifier=none
issue sub_issued "$2" stranger "${code[@]}"
cat stranger.pem >>sub_issued.pem
issue server 127.0.0.1 authority 'extendedKeyUsage=serverAuth' \
  'subjectAltName=IP:127.0.0.1,DNS:127.0.0.1,DNS:localhost'
openssl x509 -in authority.pem -outform der -out authority.der
