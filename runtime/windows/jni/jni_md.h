/* Machine-dependent JNI definitions for Windows (x86 and x64), for builds against a
 * JDK that ships only another platform's companion header.
 *
 * JNIEXPORT is empty on purpose: each library's module-definition file is the one
 * list of its exports, so the decorated stdcall names are exported exactly as listed
 * and nothing else is. */
#ifndef HERD_JNI_MD_H
#define HERD_JNI_MD_H

#define JNIEXPORT
#define JNIIMPORT
#define JNICALL __stdcall

typedef long jint;       /* 32 bits on both Windows data models (LLP64) */
typedef __int64 jlong;
typedef signed char jbyte;

#endif
