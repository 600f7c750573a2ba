#!/usr/bin/env bash
# Run inside a private D-Bus session (see test.sh): starts gnome-keyring's Secret Service with
# its login collection created and unlocked, and waits until it answers. Fails when it does not.
set -euo pipefail

password=orvanta-test
# Unlocking with a password on standard input creates the login collection when there is none.
eval "$(printf '%s' "$password" | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL

service() {
  gdbus call --session --dest org.freedesktop.secrets --object-path "$1" --method "$2" "${@:3}" 2>/dev/null
}

collection=""
for _ in $(seq 1 100); do
  reply=$(service /org/freedesktop/secrets org.freedesktop.Secret.Service.ReadAlias default || true)
  if [[ "$reply" == *"/collection/"* ]]; then
    collection=$(sed -E "s/.*'([^']+)'.*/\1/" <<<"$reply")
    locked=$(service "$collection" org.freedesktop.DBus.Properties.Get org.freedesktop.Secret.Collection Locked || true)
    [[ "$locked" == *"false"* ]] && break
    printf '%s' "$password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  fi
  collection=""
  sleep 0.1
done
if [ -z "$collection" ]; then
  echo "test_keyring.sh: the Secret Service has no unlocked default collection" >&2
  exit 1
fi

# A real write, read and delete, as the tests will do.
printf 'probe' | secret-tool store --label="Orvanta test probe" orvanta-test-probe 1
[ "$(secret-tool lookup orvanta-test-probe 1)" = "probe" ] || {
  echo "test_keyring.sh: the Secret Service does not keep what is stored" >&2
  exit 1
}
secret-tool clear orvanta-test-probe 1
echo "Secret Service ready: $collection unlocked."
