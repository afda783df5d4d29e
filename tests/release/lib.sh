# Shared by the release tests: their failures, a changed byte, a throwaway signer, a folder's state and a
# timestamp authority.

# fail MESSAGE: says what failed; the test goes on, and ends with the status that it sets.
status=0
fail() { echo "FAILED: $*"; status=1; }

# flip_byte FILE OFFSET: inverts the bits of one byte of FILE (4100: in the first section's code).
flip_byte() {
  local byte
  byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf "\\$(printf '%03o' $((byte ^ 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# make_signer FOLDER PASSWORD: a throwaway code-signing certificate, valid for two days, in FOLDER: cert.pem,
# key.pem and signer.pfx (with PASSWORD).
make_signer() {
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1/key.pem" -out "$1/cert.pem" -days 2 \
    -subj "/CN=Updater test signer" -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature 2>/dev/null
  openssl pkcs12 -export -inkey "$1/key.pem" -in "$1/cert.pem" -out "$1/signer.pfx" -passout "pass:$2"
}

# folder_state FOLDER: every entry of FOLDER with its size, mode and modification time, and every file's sum.
folder_state() {
  (cd "$1" && find . -printf '%p %s %m %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

# start_timestamp_authority CHECKOUT WORK: an RFC 3161 timestamp authority of the test's own on loopback
# (timestamp_authority.py), its certificate issued by a root of its own for time stamping alone
# (WORK/tsa-root.pem). Sets server (its process) and url; stop_server ends it, and the test's exit trap must
# call it.
server=
start_timestamp_authority() {
  local work=$2
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/tsa-root.key" -out "$work/tsa-root.pem" -days 2 \
    -subj "/CN=Updater test timestamp root" -addext basicConstraints=critical,CA:TRUE \
    -addext keyUsage=critical,keyCertSign 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -keyout "$work/tsa.key" -out "$work/tsa.csr" -subj "/CN=Updater test timestamps" 2>/dev/null
  openssl x509 -req -in "$work/tsa.csr" -CA "$work/tsa-root.pem" -CAkey "$work/tsa-root.key" -CAcreateserial \
    -out "$work/tsa.pem" -days 2 -extfile <(printf '%s\n' 'extendedKeyUsage=critical,timeStamping' \
    'keyUsage=critical,digitalSignature' 'basicConstraints=CA:FALSE') 2>/dev/null
  echo 01 >"$work/tsa.serial"
  cat >"$work/tsa.cnf" <<CONFIG
[ tsa ]
default_tsa = authority
[ authority ]
serial = $work/tsa.serial
crypto_device = builtin
signer_cert = $work/tsa.pem
certs = $work/tsa.pem
signer_key = $work/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.99999.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
ess_cert_id_alg = sha256
CONFIG

  # The server never outlives the test, even where the test is killed before it ends it.
  timeout 600 python3 "$1/tests/release/timestamp_authority.py" "$work/tsa.cnf" "$work/port" &
  server=$!
  for _ in $(seq 1 100); do [ -f "$work/port" ] && break; sleep 0.1; done
  [ -f "$work/port" ] || { echo "FAILED: the timestamp authority did not start"; return 1; }
  url=http://127.0.0.1:$(cat "$work/port")
  export no_proxy=127.0.0.1 NO_PROXY=127.0.0.1
}

stop_server() {
  [ -n "$server" ] || return 0
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=
}
