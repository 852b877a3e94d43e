<?xml version="1.0" encoding="UTF-8"?>
<!-- An editor's binder document back into the record's fields ("params"), for any editor: the
     editor's stylesheet imports this one and sets $fields to its table of fields. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:variable name="fields" select="/.."/>

  <xsl:template match="/adapters | adapters">
    <xsl:variable name="depot" select="."/>
    <params>
      <xsl:for-each select="$fields/field">
        <xsl:variable name="adapter" select="$depot//adapter[@control = current()/@control][1]"/>
        <xsl:choose>
          <xsl:when test="@kind = 'keep'">
            <xsl:copy-of select="$depot/keep/*[local-name() = current()/@name]"/>
          </xsl:when>
          <xsl:when test="not($adapter)"/>
          <xsl:when test="@kind = 'area'">
            <xsl:element name="{@name}">
              <xsl:if test="string(number($adapter/@text)) != 'NaN'"><xsl:value-of select="round($adapter/@text * 10)"/></xsl:if>
            </xsl:element>
          </xsl:when>
          <xsl:when test="@kind = 'list'">
            <xsl:element name="{@name}"><xsl:value-of select="$adapter/@id"/></xsl:element>
          </xsl:when>
          <xsl:when test="@kind = 'street'">
            <xsl:element name="{@name}"><xsl:value-of select="$adapter/@id"/></xsl:element>
            <!-- Typed text without a list item is the street itself. -->
            <xsl:if test="string($adapter/@id) = ''">
              <xsl:element name="{@text}"><xsl:value-of select="$adapter/@text"/></xsl:element>
            </xsl:if>
          </xsl:when>
          <xsl:when test="@kind = 'pair'">
            <xsl:element name="{@name}"><xsl:value-of select="substring-before($adapter/@id, ':')"/></xsl:element>
            <xsl:element name="{@second}"><xsl:value-of select="substring-after($adapter/@id, ':')"/></xsl:element>
          </xsl:when>
          <xsl:otherwise>
            <xsl:element name="{@name}"><xsl:value-of select="$adapter/@text"/></xsl:element>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </params>
  </xsl:template>
</xsl:stylesheet>
