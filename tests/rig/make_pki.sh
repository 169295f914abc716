#!/usr/bin/env bash
# make_pki.sh FOLDER SIGNER_NAME: a throw-away certificate authority and these identities.
#
#   signer       the accepted name, issued by the authority
#   stranger     another name, issued by the authority
#   self_signed  the accepted name, issued by itself
#   orphan       the accepted name, issued by an authority that nobody knows
#   forged       the accepted name, issued by a look-alike of the authority
#   sub_issued   the accepted name, issued by the stranger, who is no authority
#   expired      the accepted name, issued by the authority, valid in 2010 only
#   not_yet_valid  the accepted name, issued by the authority, valid from ten years on
#   server_only  the accepted name, issued by the authority, for TLS servers only
#   no_signing   the accepted name, issued by the authority, whose key may not sign
#   nul_name     the accepted name, a NUL and more, issued by the authority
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

# issue_dated IDENTITY NAME START END EXTENSION...   Issued by the authority for that time.
issue_dated() {
  local identity=$1
  printf '%s\n' "${@:5}" >extensions.cnf
  if ! openssl req -config /dev/null -new -newkey rsa:2048 -noenc -subj "/CN=$2" \
    -keyout "$identity.key" -out "$identity.csr" 2>openssl.log ||
    ! openssl ca -config authority.cnf -batch -notext -cert authority.pem -keyfile authority.key \
      -startdate "$3" -enddate "$4" -extfile extensions.cnf -in "$identity.csr" \
      -out "$identity.pem" 2>>openssl.log; then
    cat openssl.log >&2
    return 1
  fi
}

# long_header TAG SIZE: a DER header in the long form with two bytes, for 256 to 65535 bytes.
long_header() {
  printf '%b' "\\x$1\\x82\\x$(printf %02x $(($2 >> 8)))\\x$(printf %02x $(($2 & 255)))"
}

# resign IDENTITY: IDENTITY.der, a certificate whose bytes were changed, signed anew by the
# authority as IDENTITY.pem.
resign() {
  openssl asn1parse -inform der -in "$1.der" -noout -strparse 4 -out tbs.der
  openssl asn1parse -inform der -in "$1.der" -noout -out algorithm.der \
    -strparse $((4 + $(stat -c %s tbs.der)))
  openssl dgst -sha256 -sign authority.key -out signature.bin tbs.der
  local bits=$(($(stat -c %s signature.bin) + 1))
  { long_header 03 $bits && printf '\0' && cat signature.bin; } >bits.der
  local size=$(($(stat -c %s tbs.der) + $(stat -c %s algorithm.der) + $(stat -c %s bits.der)))
  { long_header 30 $size && cat tbs.der algorithm.der bits.der; } >"$1.der"
  openssl x509 -inform der -in "$1.der" -out "$1.pem"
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

# The authority's records of what it issued with a date of choice.
printf '%s\n' '[ca]' 'default_ca=rig' '[rig]' 'database=index.txt' 'new_certs_dir=issued' \
  'serial=serial' 'default_md=sha256' 'policy=any' 'unique_subject=no' '[any]' \
  'commonName=supplied' >authority.cnf
mkdir -p issued
: >index.txt
openssl rand -hex 8 >serial
issue_dated expired "$2" 20100101000000Z 20110101000000Z "${code[@]}"
issue_dated not_yet_valid "$2" "$(date -u -d '+10 years' +%Y%m%d%H%M%SZ)" \
  "$(date -u -d '+20 years' +%Y%m%d%H%M%SZ)" "${code[@]}"
issue server_only "$2" authority 'basicConstraints=CA:FALSE' 'extendedKeyUsage=serverAuth'
issue no_signing "$2" authority "${code[@]}" 'keyUsage=critical,keyEncipherment'
# No tool writes a NUL into a name, so a placeholder is changed into one afterwards.
issue nul_name "$2#evil" authority "${code[@]}"
openssl x509 -in nul_name.pem -outform der | perl -0777 -pe 's/#evil/\0evil/' >nul_name.der
resign nul_name

issue server 127.0.0.1 authority 'extendedKeyUsage=serverAuth' \
  'subjectAltName=IP:127.0.0.1,DNS:127.0.0.1,DNS:localhost'
openssl x509 -in authority.pem -outform der -out authority.der
