# Writes one artifact into a Maven repository layout: <group path>/<artifact>/<version>/ with
# the jar, the pom, the -sources and -javadoc jars, an .md5, .sha1 and .sha256 file beside
# each, and the artifact's maven-metadata.xml (with its checksums).
# Arguments: REPOSITORY, GROUP, ARTIFACT, VERSION, JAR, POM, SOURCES_DIR, JAVADOC_DIR,
#            LEGAL_DIR (a META-INF with the licence and notice), JAR_TOOL.
string(REPLACE "." "/" group_path "${GROUP}")
set(artifact_dir ${REPOSITORY}/${group_path}/${ARTIFACT})
set(version_dir ${artifact_dir}/${VERSION})
set(base ${version_dir}/${ARTIFACT}-${VERSION})
file(REMOVE_RECURSE ${version_dir})
file(MAKE_DIRECTORY ${version_dir})

function(write_checksums file)
  foreach(algorithm IN ITEMS MD5 SHA1 SHA256)
    file(${algorithm} ${file} sum)
    string(TOLOWER ${algorithm} extension)
    file(WRITE ${file}.${extension} "${sum}")
  endforeach()
endfunction()

function(pack_directory jar directory)
  execute_process(COMMAND ${JAR_TOOL} --create --file ${jar} -C ${directory} . -C ${LEGAL_DIR}/.. META-INF
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot pack ${jar}")
  endif()
endfunction()

file(COPY_FILE ${JAR} ${base}.jar)
file(COPY_FILE ${POM} ${base}.pom)
pack_directory(${base}-sources.jar ${SOURCES_DIR})
pack_directory(${base}-javadoc.jar ${JAVADOC_DIR})
foreach(file IN ITEMS ${base}.jar ${base}.pom ${base}-sources.jar ${base}-javadoc.jar)
  write_checksums(${file})
endforeach()

string(TIMESTAMP updated "%Y%m%d%H%M%S" UTC)
file(WRITE ${artifact_dir}/maven-metadata.xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<metadata>
  <groupId>${GROUP}</groupId>
  <artifactId>${ARTIFACT}</artifactId>
  <versioning>
    <latest>${VERSION}</latest>
    <release>${VERSION}</release>
    <versions>
      <version>${VERSION}</version>
    </versions>
    <lastUpdated>${updated}</lastUpdated>
  </versioning>
</metadata>
")
write_checksums(${artifact_dir}/maven-metadata.xml)
