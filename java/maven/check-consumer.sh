#!/usr/bin/env bash
# Builds and runs the consumer projects with Debian's maven, offline: the only repositories are
# the Maven layout in dist/maven/ and Debian's packaged plugins in /usr/share/maven-repo, both as
# file repositories (-o, with the file protocol allowed). The checksums of dist/maven/ are
# enforced. The class-path consumer (java/maven/consumer) uses the API and Herdpoint; the
# modular one (java/maven/modular-consumer, a module that requires herd.input) runs on the
# module path as exec-maven-plugin puts it together, and again as "java -p lib" over its
# dependencies copied into one folder; both times also its VirtualCheck, over the virtual
# devices of herd-input-testing. Then a copy of the layout with one byte of the jar
# changed must be refused.
#   check-consumer.sh <dist/maven> <consumer project> <modular consumer project> <work directory>
set -euo pipefail
repository=$1 consumer=$2 modular=$3 work=$4
command -v mvn >/dev/null || { echo "FAILED: mvn not installed (Debian package maven)"; exit 1; }
rm -rf "$work"
mkdir -p "$work"

settings() { # <herd repository> <local repository>
  cat <<XML
<settings>
  <localRepository>$2</localRepository>
  <offline>true</offline>
  <profiles><profile><id>files</id>
    <repositories>
      <repository><id>herd</id><url>file://$1</url>
        <releases><checksumPolicy>fail</checksumPolicy></releases></repository>
      <repository><id>debian</id><url>file:///usr/share/maven-repo</url>
        <releases><checksumPolicy>ignore</checksumPolicy></releases></repository>
    </repositories>
    <pluginRepositories>
      <pluginRepository><id>debian</id><url>file:///usr/share/maven-repo</url>
        <releases><checksumPolicy>ignore</checksumPolicy></releases></pluginRepository>
    </pluginRepositories>
  </profile></profiles>
  <activeProfiles><activeProfile>files</activeProfile></activeProfiles>
</settings>
XML
}

build() { # <name> <herd repository> [project]
  cp -r "${3:-$consumer}" "$work/$1"
  settings "$2" "$work/$1-local" >"$work/$1-settings.xml"
  (cd "$work/$1" && mvn -B -o -Daether.offline.protocols=file -s "$work/$1-settings.xml" package exec:exec 2>&1)
}

status=0
output=$(build consumer "$repository") || status=$?
echo "$output" | grep -v -e '^\[INFO\] Download' -e '^\[INFO\] Copying'
[ $status -eq 0 ] || { echo "FAILED: the consumer did not build and run (exit $status)"; exit 1; }
# The version the build wrote last: a tree built before a version change keeps the older one.
version=$(sed -n 's:.*<release>\(.*\)</release>.*:\1:p' "$repository/herd/input/herd-input/maven-metadata.xml")
for line in "herd input $version" "Herdpoint on the class path"; do
  grep -qx "$line" <<<"$output" || { echo "FAILED: the consumer did not print: $line"; exit 1; }
done
[ -f "$work/consumer/target/herd-consumer-1.jar" ] || { echo "FAILED: no consumer jar"; exit 1; }
if grep -q '^WARNING:' <<<"$output"; then echo "FAILED: the consumer's JVM warned"; exit 1; fi

# The modular consumer: on the module path exec-maven-plugin makes, then over its runtime
# dependencies copied into lib/ with "java -p lib -m ...". A jar of the unnamed package among
# them would stop the JVM at its start (FindException).
status=0
output=$(build modular "$repository" "$modular") || status=$?
echo "$output" | grep -v -e '^\[INFO\] Download' -e '^\[INFO\] Copying'
[ $status -eq 0 ] || { echo "FAILED: the modular consumer did not build and run (exit $status)"; exit 1; }
for line in "module com.example.game with herd.input" "remote none"; do
  grep -qx "$line" <<<"$output" || { echo "FAILED: the modular consumer did not print: $line"; exit 1; }
done
grep -q '^mice ' <<<"$output" || { echo "FAILED: the modular consumer did not open the mice"; exit 1; }
if grep -q '^WARNING:' <<<"$output"; then echo "FAILED: the modular consumer's JVM warned"; exit 1; fi
# Its VirtualCheck with herd-input-testing on the same module path: the virtual devices drive
# herd.input with no patched module, their libraries taken from the testing jar.
status=0
output=$(cd "$work/modular" && mvn -B -o -Daether.offline.protocols=file -s "$work/modular-settings.xml" \
  -P virtual exec:exec 2>&1) || status=$?
echo "$output" | grep -v -e '^\[INFO\] Download' -e '^\[INFO\] Copying'
[ $status -eq 0 ] || { echo "FAILED: the modular consumer's VirtualCheck did not run (exit $status)"; exit 1; }
for line in "virtual remote [A]" "virtual mice [mouse 0 (Test Mouse)]" "virtual mouse moved 4 -1"; do
  grep -qxF "$line" <<<"$output" || { echo "FAILED: VirtualCheck did not print: $line"; exit 1; }
done
if grep -q '^WARNING:' <<<"$output"; then echo "FAILED: VirtualCheck's JVM warned"; exit 1; fi
classpath=$(cd "$work/modular" && mvn -B -q -o -Daether.offline.protocols=file -s "$work/modular-settings.xml" \
  -P module-path exec:exec 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | grep '\.jar' | tail -n 1)
mkdir -p "$work/modular-lib"
cp "$work/modular/target/herd-game-1.jar" "$work/modular-lib/"
for jar in ${classpath//:/ }; do
  case "$jar" in *.jar) cp "$jar" "$work/modular-lib/" ;; esac
done
echo "lib/: $(ls "$work/modular-lib" | tr '\n' ' ')"
lib_output=$(java --enable-native-access=herd.input -p "$work/modular-lib" -m com.example.game/com.example.game.Main 2>&1) ||
  { echo "$lib_output"; echo "FAILED: java -p lib did not run the modular consumer"; exit 1; }
echo "$lib_output"
grep -qx "module com.example.game with herd.input" <<<"$lib_output" || { echo "FAILED: java -p lib ran no module"; exit 1; }
lib_output=$(java --enable-native-access=herd.input,herd.input.testing -p "$work/modular-lib" \
  --add-modules herd.input.testing -m com.example.game/com.example.game.VirtualCheck 2>&1) ||
  { echo "$lib_output"; echo "FAILED: java -p lib did not run VirtualCheck"; exit 1; }
echo "$lib_output"
grep -qx "virtual mouse moved 4 -1" <<<"$lib_output" || { echo "FAILED: java -p lib did not drive the virtual mouse"; exit 1; }

cp -r "$repository" "$work/tampered-repository"
jar="$work/tampered-repository/herd/input/herd-input/$version/herd-input-$version.jar"
printf 'x' | dd of="$jar" bs=1 seek=100 conv=notrunc status=none
if output=$(build tampered "$work/tampered-repository"); then
  echo "FAILED: a jar that does not match its checksum was accepted"
  exit 1
fi
grep -q 'Could not transfer artifact herd.input:herd-input:jar:.*Checksum validation failed' <<<"$output" || { echo "FAILED: the tampered jar failed for another reason:"; echo "$output" | tail -20; exit 1; }
echo "the tampered jar was refused for its checksum"
