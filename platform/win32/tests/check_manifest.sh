#!/usr/bin/env bash
# Reads the application manifest back out of the built program and checks what Windows
# reads in it: a manifest that is no well-formed XML stops the program from starting on
# Windows ("side-by-side configuration is incorrect"), while Wine starts it regardless; and
# a setting in the wrong namespace is ignored without a word. The exact bytes are pinned by
# the program's resources (check_resources.cmake); this says what they must mean.
#
#     check_manifest.sh PROGRAM
set -euo pipefail
program="$1"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

manifest="$(mktemp)"
trap 'rm -f "$manifest"' EXIT
wrestool -x --raw --type=24 --name=1 "$program" >"$manifest" ||
    fail "$program has no manifest (resource type 24, name 1)"
[ -s "$manifest" ] || fail "$program has no manifest (resource type 24, name 1)"
errors="$(xmllint --noout "$manifest" 2>&1)" || fail "the manifest is no well-formed XML: $errors"

# value XPATH: the string value of an XPath expression over the manifest.
value() {
    xmllint --xpath "string($1)" "$manifest"
}
# element NAMESPACE NAME: the path of an element in a namespace, wherever it is.
element() {
    echo "//*[local-name()='$2' and namespace-uri()='$1']"
}
asm1='urn:schemas-microsoft-com:asm.v1'
asm3='urn:schemas-microsoft-com:asm.v3'
compatibility='urn:schemas-microsoft-com:compatibility.v1'

[ "$(value "/*[local-name()='assembly' and namespace-uri()='$asm1']/@manifestVersion")" = 1.0 ] ||
    fail "the root is no assembly of manifest version 1.0"

controls="$(element "$asm1" assemblyIdentity)[@name='Microsoft.Windows.Common-Controls']"
[ "$(value "$controls/@version")" = 6.0.0.0 ] || fail "no dependency on the common controls 6"
[ "$(value "$controls/@publicKeyToken")" = 6595b64144ccf1df ] ||
    fail "the common controls' public key token is wrong"

[ "$(value "$(element "$asm3" requestedExecutionLevel)/@level")" = asInvoker ] ||
    fail "the program does not run as its invoker"
[ "$(value "$(element "$asm3" requestedExecutionLevel)/@uiAccess")" = false ] ||
    fail "the program asks for UI access"

# Vista, 7, 8, 8.1, and 10 and 11, which share one id.
for id in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
    4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
    8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    [ "$(value "count($(element "$compatibility" supportedOS)[@Id='{$id}'])")" = 1 ] ||
        fail "the manifest does not name the Windows of id {$id} once"
done

# Windows reads these two only in their own namespaces, and only under asm.v3's
# application/windowsSettings.
settings="$(element "$asm3" application)/*[local-name()='windowsSettings' and namespace-uri()='$asm3']"
aware="$(value "$settings/*[local-name()='dpiAware' and namespace-uri()='http://schemas.microsoft.com/SMI/2005/WindowsSettings']")"
[ "$aware" = true ] || fail "dpiAware is '$aware', not true"
awareness="$(value "$settings/*[local-name()='dpiAwareness' and namespace-uri()='http://schemas.microsoft.com/SMI/2016/WindowsSettings']")"
[ "${awareness%%,*}" = PerMonitorV2 ] || fail "dpiAwareness is '$awareness', not PerMonitorV2 first"
echo "manifest: OK"
